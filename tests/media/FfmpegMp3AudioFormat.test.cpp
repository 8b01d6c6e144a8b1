#include "TemporaryFolder.h"
#include "engine/AudioFormatManagerSingleton.h"
#include "media/FfmpegMp3AudioFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace
{
bool runFfmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command { "ffmpeg", "-v", "error", "-nostdin", "-y" };
    command.addArray (arguments);
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdErr))
        return false;

    const auto errors = process.readAllProcessOutput();
    EXPECT_TRUE (errors.isEmpty()) << errors;
    return process.getExitCode() == 0;
}

/** Two seconds of two different tones, encoded by LAME; xing off leaves out the gapless header. */
juce::File makeMp3 (const TemporaryFolder& folder, int sampleRate, bool xing = true)
{
    const auto file = folder.getChildFile ("tone" + juce::String (sampleRate) + (xing ? "" : "-plain") + ".mp3");
    const auto source = "aevalsrc=sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=" + juce::String (sampleRate) + ":d=2";
    EXPECT_TRUE (runFfmpeg ({ "-f", "lavfi", "-i", source, "-c:a", "libmp3lame", "-b:a", "64k",
                              "-write_xing", xing ? "1" : "0", file.getFullPathName() }));
    return file;
}

/** FFmpeg's own decode of the file, interleaved. */
std::vector<float> ffmpegDecode (const juce::File& mp3)
{
    const auto raw = mp3.withFileExtension ("raw");
    EXPECT_TRUE (runFfmpeg ({ "-i", mp3.getFullPathName(), "-f", "f32le", raw.getFullPathName() }));
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    std::vector<float> samples (bytes.getSize() / sizeof (float));
    std::memcpy (samples.data(), bytes.getData(), samples.size() * sizeof (float));
    return samples;
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (AudioFormatManagerSingleton::getInstance().createReaderFor (file));
}

/** Reads count frames from start (which may lie outside the file) and interleaves them. */
std::vector<float> readInterleaved (juce::AudioFormatReader& reader, juce::int64 start, int count)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (reader.numChannels), count);
    EXPECT_TRUE (reader.read (&buffer, 0, count, start, true, true));
    std::vector<float> samples;

    for (int i = 0; i < count; ++i)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            samples.push_back (buffer.getSample (c, i));

    return samples;
}

/** The frames of an interleaved decode from start, zero outside it. */
std::vector<float> slice (const std::vector<float>& decoded, size_t channels, juce::int64 start, int count)
{
    std::vector<float> samples;
    const auto frames = static_cast<juce::int64> (decoded.size() / channels);

    for (auto frame = start; frame < start + count; ++frame)
        for (size_t c = 0; c < channels; ++c)
            samples.push_back (frame >= 0 && frame < frames ? decoded[static_cast<size_t> (frame) * channels + c] : 0.0f);

    return samples;
}
} // namespace

TEST (FfmpegMp3AudioFormat, lengthsAndSamplesAreThoseOfFfmpegsOwnDecodeAtEveryMpegVersion)
{
    struct Case
    {
        int sampleRate;
        bool xing;
        juce::int64 frames;
    };

    // 8 and 22.05 kHz are MPEG-2.5 and MPEG-2; with the gapless header every file is two seconds.
    const Case cases[] = { { 8000, true, 16000 }, { 22050, true, 44100 }, { 44100, true, 88200 }, { 44100, false, 89856 } };
    TemporaryFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + (c.xing ? "" : " without the gapless header"));
        const auto file = makeMp3 (folder, c.sampleRate, c.xing);
        const auto expected = ffmpegDecode (file);
        const auto reader = openReader (file);
        ASSERT_NE (reader, nullptr);

        EXPECT_EQ (reader->getFormatName(), "MP3 file");
        EXPECT_EQ (reader->sampleRate, c.sampleRate);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->lengthInSamples, c.frames);
        EXPECT_EQ (static_cast<size_t> (reader->lengthInSamples) * 2, expected.size());
        EXPECT_EQ (readInterleaved (*reader, 0, static_cast<int> (reader->lengthInSamples)), expected);
    }
}

TEST (FfmpegMp3AudioFormat, readsAnywhereInAnyOrderAsTheWholeDecodeHoldsIt)
{
    TemporaryFolder folder;
    const auto file = makeMp3 (folder, 22050);
    const auto decoded = ffmpegDecode (file);
    const auto reader = openReader (file);
    ASSERT_NE (reader, nullptr);
    const auto length = reader->lengthInSamples;

    // Forward within a frame and across frames, back to the start, back a little, and past both ends.
    const std::pair<juce::int64, int> reads[] = {
        { 1000, 10 },  { 1010, 3000 }, { 30000, 1 },  { 0, 700 },      { 29990, 20 },
        { -50, 100 },  { length - 5, 40 }, { length + 10, 8 }, { 5, 0 }, { 44000, 100 },
    };

    for (const auto& [start, count] : reads)
        EXPECT_EQ (readInterleaved (*reader, start, count), slice (decoded, 2, start, count)) << start << " " << count;
}

TEST (FfmpegMp3AudioFormat, refusesWhatIsNotARegularMp3FileBeforeFfmpegSeesIt)
{
    TemporaryFolder folder;
    const auto directory = folder.getChildFile ("folder.mp3");
    ASSERT_TRUE (directory.createDirectory());
    const auto text = folder.getChildFile ("text.mp3");
    ASSERT_TRUE (text.replaceWithText ("not audio at all\n"));
    const auto empty = folder.getChildFile ("empty.mp3");
    ASSERT_TRUE (empty.create());

    // A device that never ends would keep FFmpeg reading for ever.
    FfmpegMp3AudioFormat format;

    for (const auto& file : { juce::File ("/dev/zero"), directory, text, empty })
    {
        SCOPED_TRACE (file.getFileName());
        const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
        EXPECT_EQ (reader, nullptr);
    }

    // A pipe is never opened: opening one blocks until something writes to it.
    const auto fifo = folder.getChildFile ("fifo.mp3");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (openReader (fifo), nullptr);
    EXPECT_EQ (openReader (folder.getChildFile ("missing.mp3")), nullptr);

    // Only files: a stream held in memory is refused, and left to its owner when asked.
    const auto mp3 = makeMp3 (folder, 8000);
    juce::MemoryBlock bytes;
    mp3.loadFileAsData (bytes);
    juce::MemoryInputStream memory (bytes, false);
    EXPECT_EQ (format.createReaderFor (&memory, false), nullptr);
}
