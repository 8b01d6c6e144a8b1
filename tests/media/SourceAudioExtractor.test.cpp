#include "media/SourceAudioExtractor.h"
#include "TemporaryFolder.h"
#include "TestMedia.h"
#include "media/PrivateTemporaryFolder.h"

extern "C"
{
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int rate = 44100;

/** The file's bytes: the header as bytes, the samples as interleaved 16-bit values. */
struct WavBytes
{
    explicit WavBytes (const juce::File& file)
    {
        file.loadFileAsData (bytes);
        const auto* data = static_cast<const uint8_t*> (bytes.getData());
        for (size_t i = 44; i + 1 < bytes.getSize(); i += 2)
            samples.push_back ((int16_t) (data[i] | data[i + 1] << 8));
    }

    size_t frames() const { return samples.size() / 2; }

    /** The first frame at or after from whose left sample's size passes the level, or -1. */
    int64_t firstLouder (int level, size_t from = 0) const
    {
        for (auto i = from; i < frames(); ++i)
            if (std::abs (samples[2 * i]) > level)
                return (int64_t) i;
        return -1;
    }

    int peak (double fromSeconds, double toSeconds) const
    {
        int peak = 0;
        for (auto i = (size_t) (fromSeconds * rate); i < std::min (frames(), (size_t) (toSeconds * rate)); ++i)
            peak = std::max ({ peak, std::abs ((int) samples[2 * i]), std::abs ((int) samples[2 * i + 1]) });
        return peak;
    }

    double rms (double fromSeconds, double toSeconds) const
    {
        double sum = 0.0;
        const auto from = (size_t) (fromSeconds * rate), to = std::min (frames(), (size_t) (toSeconds * rate));
        for (auto i = from; i < to; ++i)
            sum += (double) samples[2 * i] * samples[2 * i];
        return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
    }

    juce::MemoryBlock bytes;
    std::vector<int16_t> samples;
};

juce::MemoryBlock expectedHeader (uint32_t dataBytes)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) (dataBytes + 36));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort (2);
    out.writeInt (rate);
    out.writeInt (rate * 4);
    out.writeShort (4);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    return out.getMemoryBlock();
}

class SourceAudioExtractorTest : public ::testing::Test
{
protected:
    juce::Result extract (const juce::File& video)
    {
        return SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), output.getFullPathName().toStdString());
    }

    TemporaryFolder temp;
    juce::File output = temp.getChildFile ("source.wav");
};
} // namespace

TEST_F (SourceAudioExtractorTest, WritesTheCanonicalHeaderThenStereo16BitSamplesAt44100)
{
    // The clip's sound: a 440 Hz tone at 1/8 of full scale, mono, 48 kHz, 3 s.
    ASSERT_TRUE (extract (TestMedia::colourClip()).wasOk());
    const WavBytes wav (output);

    ASSERT_GE (wav.bytes.getSize(), 44u);
    const auto dataBytes = (uint32_t) (wav.bytes.getSize() - 44);
    EXPECT_EQ (dataBytes % 4, 0u);
    EXPECT_EQ (juce::MemoryBlock (wav.bytes.getData(), 44), expectedHeader (dataBytes));

    // Drained to the end: the tone lasts until 3 s (plus at most the encoder's last block),
    // each channel at -3 dB of the mono tone (RMS 4096 / sqrt 2 / sqrt 2).
    EXPECT_GE (wav.frames(), (size_t) (3 * rate));
    EXPECT_LE (wav.frames(), (size_t) (3 * rate + 2048));
    EXPECT_NEAR (wav.rms (0.1, 0.5), 2048, 100);
    EXPECT_NEAR (wav.rms (2.95, 2.995), 2048, 100);

    for (size_t i = 0; i < wav.frames(); ++i)
        ASSERT_EQ (wav.samples[2 * i], wav.samples[2 * i + 1]) << "frame " << i;
}

TEST_F (SourceAudioExtractorTest, SaysNothingOnStandardErrorWhenItSucceeds)
{
    // FFmpeg's own warnings shown, as at the program's start.
    const auto level = av_log_get_level();
    av_log_set_level (AV_LOG_INFO);

    testing::internal::CaptureStderr();
    const auto result = extract (TestMedia::colourClip());
    const auto said = testing::internal::GetCapturedStderr();
    av_log_set_level (level);

    EXPECT_TRUE (result.wasOk());
    EXPECT_EQ (said, "");
}

TEST_F (SourceAudioExtractorTest, PlacesTheSoundAtItsTimeAgainstThePicture)
{
    // A sound that starts at 1 s gets a second of silence in front; a sound moved before the
    // picture loses what lies before 0, so nothing is heard early.
    const auto late = extract (TestMedia::lateSound());
    ASSERT_TRUE (late.wasOk()) << late.getErrorMessage();
    const WavBytes lateWav (output);
    EXPECT_EQ (lateWav.peak (0.0, 0.97), 0); // the encoder's priming is played from 0.978 s
    EXPECT_NEAR ((double) lateWav.firstLouder (1000) / rate, 1.0, 0.002);
    EXPECT_NEAR (lateWav.frames(), 2 * rate, 2048);

    const auto early = extract (TestMedia::preRollSound());
    ASSERT_TRUE (early.wasOk()) << early.getErrorMessage();
    const WavBytes earlyWav (output);
    EXPECT_LT (earlyWav.peak (0.0, 2.0), 100);
    EXPECT_NEAR (earlyWav.frames(), 2 * rate, 2048);
}

TEST_F (SourceAudioExtractorTest, AFailureReportsWhyAndLeavesNoSoundBehind)
{
    const auto fifo = temp.getChildFile ("fifo.mp4");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        juce::File video;
        const char* text;
    };

    const Case cases[] = {
        { TestMedia::noAudio(), "No audio stream found." },
        { TestMedia::notMedia(), "Failed to open input file." },
        { temp.getChildFile ("missing.mp4"), "Failed to open input file." },
        { temp.getFolder(), "Failed to open input file." },
        { fifo, "Failed to open input file." }, // refused before anything waits on it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.video.getFileName());
        // The sound of the video loaded before must not stand in for this one's.
        ASSERT_TRUE (output.replaceWithText ("an earlier video's sound"));

        const auto result = extract (c.video);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), c.text);
        EXPECT_FALSE (output.exists());
    }

    juce::Array<juce::File> left;
    temp.getFolder().findChildFiles (left, juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ (left, juce::Array<juce::File>{ fifo }) << "no temporary file stays behind";
}

TEST_F (SourceAudioExtractorTest, ReplacesTheOutputOnlyWhenComplete)
{
    output = temp.getChildFile ("missing-folder/source.wav");
    EXPECT_EQ (extract (TestMedia::colourClip()).getErrorMessage(), "Failed to open output file.");

    output = temp.getChildFile ("source.wav");
    ASSERT_TRUE (output.replaceWithText ("an earlier video's sound"));
    ASSERT_TRUE (extract (TestMedia::colourClip()).wasOk());
    EXPECT_EQ (output.loadFileAsString().substring (0, 4), "RIFF");

    juce::Array<juce::File> files;
    temp.getFolder().findChildFiles (files, juce::File::findFiles, false, "*");
    EXPECT_EQ (files.size(), 1) << "no temporary file stays beside it";
}
