/*
 * Checks that a score song is rendered and stored as a 24-bit WAV file, and that a failed write
 * leaves an earlier file alone. The fixture builds a song in an AudioKernel from a generated
 * package and a fixed random seed, with project volumes and a loud video sound that would show up
 * in the samples if they leaked in. Tests pass the result of render, or of fromSamples for
 * hand-made values, to writeToFile and then read the file back. One failure is provoked in a
 * forked child process under a file size limit.
 */
#include "editor/SongAudioExporter.h"
#include "DemoUniverseLibrary.h"
#include "MediaProbe.h"
#include "SeededRandomSource.h"
#include "TemporaryFolder.h"
#include "engine/AudioKernel.h"
#include "engine/PackageLookup.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace
{
// Answers a lookup with the current package whatever id is asked for, so current has to be set
// before the kernel builds from it.
struct CurrentPackage : PackageLookup
{
    Package* findPackage (int) override { return current; }
    Package* getCurrentPackage() override { return current; }
    void setCurrentPackage (Package* package) override { current = package; }
    Package* current = nullptr;
};

std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
{
    juce::WavAudioFormat format;
    // The reader takes over the stream; the true flag has JUCE delete it as well when no reader
    // can be made, in which case the result is null.
    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new juce::FileInputStream (file), true));
}

/** Runs the write in a child whose files may not grow past limitBytes; true when it reported success. */
bool writeWithSizeLimit (const SongAudioExporter::Music& music, const juce::File& file, rlim_t limitBytes)
{
    const auto pid = ::fork();
    if (pid == 0)
    {
        // Going past the limit raises SIGXFSZ, which would end the child by default. With the
        // signal ignored, the write call fails with an error instead and the exporter's own error
        // handling gets to run.
        std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit{ limitBytes, limitBytes };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        // _exit carries the outcome in the exit code and skips the exit handlers and stream
        // flushing inherited from the test process. The limit was set in the child, so the
        // parent's own files aren't bound by it.
        _exit (SongAudioExporter::writeToFile (music, file).wasOk() ? 0 : 1);
    }

    int status = 0;
    ::waitpid (pid, &status, 0);
    // A child ended by a signal has no exit code and counts as not having reported success.
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

/** A kernel holding a composed 10-second score song, with the video's own sound loud in track 1. */
class SongAudioExporterTest : public ::testing::Test
{
protected:
    // Runs once the members below are built. The package, the playback format and the video's
    // sound are in place before buildAudio composes the song.
    SongAudioExporterTest()
    {
        assets.current = library.findPackage (101);
        kernel.prepareToPlay (2, 48000.0);

        const auto videoSound = folder.getChildFile ("source.wav");
        juce::AudioBuffer<float> loud (2, 48000);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (loud.getWritePointer (c), 0.5f, loud.getNumSamples());
        writeWav (videoSound, loud, 48000.0);
        kernel.setSourceAudioFile (videoSound);

        TimeMarker climax;
        climax.uniqueId = 1;
        climax.type = ScorePartType::Climax;
        kernel.buildAudio (assets, { climax }, score, musicVolume, videoVolume, 10.0, HistoryEvent::None);
    }

    // Returns void because ASSERT_NE leaves the function with a plain return.
    static void writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double rate)
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // A writer that was created owns the stream, so the unique_ptr must let go or the stream
        // would be deleted twice. The check comes first: without a writer, the unique_ptr still
        // owns the stream and frees it.
        stream.release();
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }

    Song& song() { return *kernel.getSong (AudioKernel::Slot::score); }

    // The order of these members matters, as they are built from top to bottom: the override needs
    // random, the universe is generated inside folder, and library is built on universe. They are
    // destroyed in reverse.
    SeededRandomSource random{ 5 };
    RandomSource::ScopedOverride randomOverride{ random };
    TemporaryFolder folder;
    DemoUniverse universe = DemoUniverse::generate (folder.getChildFile ("universe"), { 2, 1, 5 });
    DemoUniverseLibrary library{ universe };
    CurrentPackage assets;
    TrackSettings musicVolume{ -20.0f }; // the project's volumes must not reach the file
    TrackSettings videoVolume{ 0.0f };
    Score score;
    AudioKernel kernel;
};
} // namespace

TEST_F (SongAudioExporterTest, theFileIsTheFirstTrackAtItsOwnGainIn24BitsFromTheSongsStart)
{
    // A gain other than 0 dB shows that the track's own gain is applied. The position away from
    // zero would expose a render that starts at the play position or leaves it moved.
    song().getTrack (0).gain = -6.0f;
    kernel.setPosition (AudioKernel::Slot::score, 12345);
    kernel.setPlaying (AudioKernel::Slot::score, false);

    const auto music = SongAudioExporter::render (kernel);
    const auto file = folder.getChildFile ("Beach - Calm.wav");
    ASSERT_TRUE (SongAudioExporter::writeToFile (music, file).wasOk());

    EXPECT_EQ (kernel.getPosition (AudioKernel::Slot::score), 12345);
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::score));

    const auto reader = readerFor (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_FALSE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    ASSERT_EQ ((size_t) reader->lengthInSamples, song().getLength());

    juce::AudioBuffer<float> read (2, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&read, 0, read.getNumSamples(), 0, true, true));

    const auto gain = juce::Decibels::decibelsToGain (-6.0f);
    const auto& track = song().getTrack (0);
    // Tracks the loudest expected sample along with the largest error, since a silent song would
    // pass the error check without proving anything.
    float largest = 0.0f, difference = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < read.getNumSamples(); ++i)
        {
            const auto expected = track.getChannels()[c][i] * gain;
            largest = std::max (largest, std::abs (expected));
            difference = std::max (difference, std::abs (read.getSample (c, i) - expected));
        }

    EXPECT_GT (largest, 0.4f) << "the music is there";
    // The bound is one and a half steps of 1/8388608; rounding to the nearest step costs up to
    // half a step. A project volume of -20 dB would scale the samples to a tenth and miss it by
    // far.
    EXPECT_LT (difference, 1.5f / 8388608.0f) << "within 24-bit rounding: no video sound, no volume";

    const MediaProbe probe (file);
    ASSERT_EQ (probe.streams.size(), 1u);
    EXPECT_EQ (probe.streams[0]["codec_name"], "pcm_s24le");
    EXPECT_NEAR (probe.duration, 10.0, 1.0e-3);
}

TEST (SongAudioExporter, samplesAreRoundedClippedAndInterleavedAsTheFileStoresThem)
{
    TemporaryFolder folder;
    juce::AudioBuffer<float> samples (2, 3);
    const float left[] = { 0.5f, 1.5f, -2.0f };
    const float right[] = { -1.0f / 8388607.0f, 1.0f, 0.0f };
    samples.copyFrom (0, 0, left, 3);
    samples.copyFrom (1, 0, right, 3);
    const auto music = SongAudioExporter::fromSamples (samples, 44100.0);

    const auto file = folder.getChildFile ("tiny.wav");
    ASSERT_TRUE (SongAudioExporter::writeToFile (music, file).wasOk());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // A 44-byte header, then 3 frames of 2 channels with 3 bytes per sample: 18 bytes.
    ASSERT_EQ (bytes.getSize(), 44u + 18u);
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) data, 4), "RIFF");
    // WAV fields are little-endian: the low byte comes first, and the shift binds tighter than the
    // bitwise or.
    EXPECT_EQ (data[22] | data[23] << 8, 2) << "channels";
    EXPECT_EQ (data[34] | data[35] << 8, 24) << "bits";

    const std::vector<uint8_t> stored (data + 44, data + 62);
    // Left and right alternate, each sample with its low byte first. 00 00 40 reads as 0x400000 =
    // 4194304, and 01 00 80 as 0x800001, which is -8388607 in 24-bit two's complement.
    const std::vector<uint8_t> expected{
        0x00, 0x00, 0x40, 0xff, 0xff, 0xff, // 0.5 → 4194304 (nearest), one step below 0
        0xff,
        0xff,
        0x7f,
        0xff,
        0xff,
        0x7f, // clipped to 8388607 on both
        0x01,
        0x00,
        0x80,
        0x00,
        0x00,
        0x00, // clipped to -8388607, 0
    };
    EXPECT_EQ (stored, expected);
}

TEST_F (SongAudioExporterTest, aFailedExportLeavesThePreviousFileAsItWasAndNothingBeside)
{
    const auto file = folder.getChildFile ("export").getChildFile ("Beach - Calm.wav");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("the user's earlier export"));

    const auto music = SongAudioExporter::render (kernel);
    AudioKernel empty;
    const auto nothing = SongAudioExporter::render (empty);
    EXPECT_TRUE (nothing.isEmpty());

    EXPECT_TRUE (SongAudioExporter::writeToFile (nothing, file).failed());
    // Ten seconds take about 48000 * 10 * 6 = 2880000 bytes, so a limit of 100000 stops the write
    // well after it has begun.
    EXPECT_FALSE (writeWithSizeLimit (music, file, 100000)) << "the disk fills up part way";

    EXPECT_EQ (file.loadFileAsString(), "the user's earlier export");
    EXPECT_EQ (TemporaryFolder::namesIn (file.getParentDirectory()), juce::StringArray ("Beach - Calm.wav"));

    // A missing parent folder makes the write fail; the exporter isn't expected to create it.
    EXPECT_TRUE (SongAudioExporter::writeToFile (music, folder.getChildFile ("missing").getChildFile ("a.wav")).failed());
}
