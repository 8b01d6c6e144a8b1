/*
 * Runs VideoExporter::exportVideoWithAudio on small generated clips and a WAV tone, then reads the
 * results back with MediaProbe or ffprobe. The fixture writes music and outputs into its temporary
 * folder and keeps the progress fractions of the latest export. Success tests compare the output's
 * picture packets or length with the source's, so the sources must really have the property under
 * test. Failure tests look at the returned text and at what is left at the output path.
 */
#include "media/VideoExporter.h"
#include "MediaProbe.h"
#include "TemporaryFolder.h"
#include "TestMedia.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <unistd.h>

namespace
{
/** The rendered music as the program writes it: 24-bit stereo PCM, a 330 Hz tone. */
juce::File writeMusic (const juce::File& file, double sampleRate, double seconds)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    EXPECT_NE (writer, nullptr);
    // The writer now owns the stream and deletes it, so the unique_ptr has to let go or the stream
    // would be deleted twice. The WAV header gets its final lengths when the writer is destroyed,
    // so the file is complete only once this function has returned.
    stream.release();

    juce::AudioBuffer<float> buffer (2, (int) (sampleRate * seconds));
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 330.0 * i / sampleRate));
    buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
    EXPECT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
    return file;
}

class VideoExporterTest : public ::testing::Test
{
protected:
    std::pair<bool, std::string> exportVideo (const juce::File& video, const juce::File& music, const juce::File& output)
    {
        // A test may export several times; without this the fractions of earlier runs would mix
        // with those of the last.
        reported.clear();
        return VideoExporter::exportVideoWithAudio (video.getFullPathName().toRawUTF8(),
            music.getFullPathName().toRawUTF8(),
            output.getFullPathName().toRawUTF8(),
            [this] (double fraction)
            { reported.push_back (fraction); });
    }

    juce::File music (double sampleRate = 48000.0)
    {
        // The rate is part of the name so that music at two rates does not share a file. The
        // length equals the colour clip's, so picture and sound should end together.
        return writeMusic (temp.getChildFile ("music-" + juce::String (sampleRate) + ".wav"), sampleRate, TestMedia::clipSeconds);
    }

    static const MediaProbe& source()
    {
        // Probed once per process, on first use, and shared by the tests that compare against the
        // colour clip; it must stay const for that.
        static const MediaProbe probe (TestMedia::colourClip());
        return probe;
    }

    TemporaryFolder temp;
    std::vector<double> reported;
};

/** The picture stream's length and the frames ffprobe reads of it, as "seconds,frames". */
juce::String pictureLengthAndFrames (const juce::File& file)
{
    // The trim removes the line end, which lets callers test how the text ends, as in ",96".
    return FfmpegTool::ffprobe ({ "-count_frames", "-select_streams", "v:0", "-show_entries", "stream=duration,nb_read_frames", "-of", "csv=p=0", file.getFullPathName() }).trim();
}

/** 96 frames at uneven times with B-frames, encoded and stored at the time scale: the demuxer
    gives the packets no duration at 90000, and guesses one tick at 600 (as phones write it). */
juce::File unevenFramesWithBFrames (int timeScale)
{
    const auto scale = juce::String (timeScale);
    // Frame N is shown at N * 0.04 s plus 0 to 4 steps of 0.004 s: frames 0 to 3 fall at 0, 0.048,
    // 0.096 and 0.124 s, so the gaps vary. The vfr mode keeps these times instead of evening them
    // out.
    return TestMedia::ffmpeg ("uneven-" + scale + ".mp4", { "-f", "lavfi", "-i", "testsrc=s=64x48:r=24:d=4", "-vf", "settb=1/90000,setpts='(N*0.04+mod(N*7,5)*0.004)/TB'", "-fps_mode", "vfr", "-enc_time_base", "1/" + scale, "-c:v", "libx264", "-bf", "2", "-pix_fmt", "yuv420p", "-video_track_timescale", scale, "{out}" });
}
} // namespace

TEST_F (VideoExporterTest, CopiesThePictureBitForBitAndEncodesTheMusicAsStereoAac)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        const auto output = temp.getChildFile ("out.mp4");
        // Nothing deletes out.mp4 between the two passes, so the second export also has to replace
        // an existing file.
        const auto [ok, text] = exportVideo (TestMedia::colourClip(), music (rate), output);
        ASSERT_TRUE (ok) << text;
        EXPECT_EQ (text, "");

        const MediaProbe probe (output);
        const auto& streams = probe.streams;
        // The clip brings its own sound, mono at 48 kHz. Exactly two streams, with stereo sound at
        // the music's rate, show that the music took its place instead of being added to it.
        ASSERT_EQ (streams.size(), 2u);
        EXPECT_EQ (streams[0]["codec_type"], "video");
        EXPECT_EQ (streams[0]["codec_name"], "h264");
        EXPECT_EQ (streams[1]["codec_name"], "aac");
        EXPECT_EQ (streams[1]["channels"], "2");
        EXPECT_EQ (streams[1]["sample_rate"].getIntValue(), (int) rate);
        // AAC is stored in frames of 1024 samples, about 23 ms at 44.1 kHz, so the length cannot
        // be expected to match exactly; 0.05 s allows about two frames.
        EXPECT_NEAR (streams[1]["duration"].getDoubleValue(), TestMedia::clipSeconds, 0.05);
        EXPECT_EQ (probe.packets.at (0), source().packets.at (0));
        EXPECT_NEAR (probe.duration, TestMedia::clipSeconds, 0.05);
    }
}

TEST_F (VideoExporterTest, ProgressOnlyGrowsFromZeroToOne)
{
    // B-frames put presentation times out of order and AAC pre-roll starts below 0.
    const auto [ok, text] = exportVideo (TestMedia::colourClip(), music(), temp.getChildFile ("out.mp4"));
    ASSERT_TRUE (ok) << text;

    // Also makes sure that the index size() - 2 below is valid.
    ASSERT_GT (reported.size(), 10u);
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    EXPECT_GE (reported.front(), 0.0);
    EXPECT_EQ (reported.back(), 1.0);
    // As the fractions are sorted, this means that 1.0 is reported once, at the very end.
    EXPECT_LT (reported[reported.size() - 2], 1.0);
}

TEST_F (VideoExporterTest, KeepsWhatPlayersNeedOfThePicture)
{
    struct Case
    {
        const char* name;
        juce::File source;
        int sourcePicture; // the index of the source's picture stream
        const char* outputName;
        std::function<void (const juce::StringPairArray&)> check;
    };

    // ffprobe counts rotation anticlockwise, so a clip turned clockwise by 90 degrees reads "-90"
    // and one turned by 270 reads "90". The variable clip lasts 5 * 0.1 + 5 * 0.25 = 1.75 s;
    // losing the last frame's duration would leave 1.5 s.
    const Case cases[] = {
        { "portrait, turned 90 degrees", TestMedia::rotatedClip (90), 0, "out.mp4", [] (auto& video)
            { EXPECT_EQ (video["rotation"], "-90"); } },
        { "turned 270 degrees, into a QuickTime movie", TestMedia::rotatedClip (270), 0, "out.mov", [] (auto& video)
            { EXPECT_EQ (video["rotation"], "90"); } },
        { "HEVC tagged hvc1", TestMedia::hevcClip(), 0, "out.mp4", [] (auto& video)
            { EXPECT_EQ (video["codec_tag_string"], "hvc1"); } },
        { "variable frame rate, last frame 0.25 s", TestMedia::variableFrameRate(), 0, "out.mp4", [] (auto& video)
            { EXPECT_NEAR (video["duration"].getDoubleValue(), 1.75, 1e-3); } },
        { "cover picture as stream 0", TestMedia::coverFirst(), 1, "out.mp4", [] (auto& video)
            { EXPECT_EQ (video["codec_name"], "h264"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto output = temp.getChildFile (c.outputName);
        const auto [ok, text] = exportVideo (c.source, music(), output);
        ASSERT_TRUE (ok) << text;

        const MediaProbe probe (output);
        ASSERT_EQ (probe.streams.size(), 2u);
        EXPECT_EQ (probe.streams[0]["codec_type"], "video");
        EXPECT_EQ (probe.streams[0]["attached_pic"], "0");
        c.check (probe.streams[0]);
        // The output's picture is stream 0 whatever its place in the source: for the cover case,
        // the source's stream 1 is compared.
        EXPECT_EQ (probe.packets.at (0), MediaProbe (c.source).packets.at (c.sourcePicture));
        // The next case must not find this file and pass on a leftover.
        output.deleteFile();
    }
}

TEST_F (VideoExporterTest, TheLastFrameOfAVariableFrameRateWithoutPacketDurationsKeepsItsTime)
{
    // How ffprobe shows the packets' durations as the demuxer gives them.
    const std::pair<int, const char*> cases[] = { { 90000, "duration_time=N/A" }, { 600, "duration_time=0.001667" } };

    for (const auto& [timeScale, sourceDurations] : cases)
    {
        SCOPED_TRACE (timeScale);
        const auto source = unevenFramesWithBFrames (timeScale);
        // Guards the premise: if the source carried proper packet durations, the export would have
        // nothing to work out and the test would prove nothing.
        ASSERT_TRUE (MediaProbe (source).packets.at (0).contains (sourceDurations));
        const auto output = temp.getChildFile ("out.mp4");
        const auto [ok, text] = exportVideo (source, music(), output);
        ASSERT_TRUE (ok) << text;

        const auto expected = pictureLengthAndFrames (source);
        ASSERT_TRUE (expected.endsWith (",96")) << expected;
        EXPECT_EQ (pictureLengthAndFrames (output), expected);
        output.deleteFile();
    }
}

TEST_F (VideoExporterTest, ReportsEachFailureAndLeavesNoOutput)
{
    const auto goodMusic = music();
    const auto video = TestMedia::colourClip();
    ::mkfifo (temp.getChildFile ("fifo.wav").getFullPathName().toRawUTF8(), 0600);

    struct Case
    {
        juce::File video, audio;
        juce::String outputName;
        const char* text;
    };

    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so an
    // exporter that simply opened it would hang the test. The name "out" has no extension to tell
    // the container by, and missing-folder is never created.
    const Case cases[] = {
        { TestMedia::notMedia(), goodMusic, "out.mp4", "Could not open input video" },
        { temp.getChildFile ("missing.mp4"), goodMusic, "out.mp4", "Could not open input video" },
        { TestMedia::audioOnly(), goodMusic, "out.mp4", "No video stream in input video" },
        { video, video, "out.mp4", "Could not open input audio" }, // only WAV is read as the music
        { video, temp.getChildFile ("fifo.wav"), "out.mp4", "Could not open input audio" },
        { video, goodMusic, "out", "Could not create output context" },
        { video, goodMusic, "missing-folder/out.mp4", "Could not open output file" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto output = temp.getChildFile (c.outputName);
        const auto [ok, text] = exportVideo (c.video, c.audio, output);
        // EXPECT rather than ASSERT, so one failing case does not keep the others from running.
        EXPECT_FALSE (ok);
        EXPECT_EQ (text, c.text);
        EXPECT_FALSE (output.exists());
    }
}

TEST_F (VideoExporterTest, AWriteFailureSeenOnlyAtTheCloseIsAFailureAndRemovesTheOutput)
{
    // Every write to /dev/full fails, some only when the buffered bytes finally go out.
    const auto output = temp.getChildFile ("out.mp4");
    ASSERT_EQ (::symlink ("/dev/full", output.getFullPathName().toRawUTF8()), 0);

    const auto [ok, text] = exportVideo (TestMedia::colourClip(), music(), output);
    EXPECT_FALSE (ok);
    EXPECT_NE (text, "");
    // The output path is a link, and existsAsFile looks at its target, so the link itself is asked
    // for as well.
    EXPECT_FALSE (output.existsAsFile() || output.isSymbolicLink());
    // Completion may be reported only after the close has succeeded; a 1.0 here would announce a
    // file that was then removed.
    EXPECT_TRUE (reported.empty() || reported.back() < 1.0);
}
