/*
 * Checks how the output copies the kernel's sound into a device's buffer and what it does when the
 * device starts at another sample rate. The fixture builds a score song over a known wave, and the
 * tests compare the output's blocks with what that song renders directly from the same position.
 * For a change of rate the output calls back to have the music built again, and the fixture counts
 * those calls and can refuse them as the program does before its editing page is shown.
 */
#include "app/AudioOutput.h"

#include "TemporaryFolder.h"
#include "WavFixture.h"

#include "engine/AudioKernel.h"
#include "engine/PackageLookup.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using Slot = AudioKernel::Slot;

// The score needs no sounds here, so every lookup answers with no package and the music stays
// silent, leaving only the video's sound to compare.
struct NoPackage : PackageLookup
{
    Package* findPackage (int) override { return nullptr; }
    Package* getCurrentPackage() override { return nullptr; }
    void setCurrentPackage (Package*) override {}
};

/** A device block of the given shape, every sample 0.5 as the device might hand it. */
juce::AudioBuffer<float> deviceBuffer (int channels, int samples)
{
    // The 0.5 is a mark: wherever it is still found after rendering, the output has not written.
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, samples);

    return buffer;
}

/**
    A kernel whose score song is 10 s of silent music over the video's sound, a changing wave
    at full volume, so that every sample position sounds different.
*/
class AudioOutputTest : public ::testing::Test
{
protected:
    AudioOutputTest()
    {
        // 441000 samples are 10 s at 44100 Hz, the same length as the song that build asks for.
        std::vector<float> wave (441000);

        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = 0.5f * std::sin (0.01f * static_cast<float> (i));

        const auto source = folder.getChildFile ("source.wav");
        EXPECT_TRUE (writeWav (source, { wave, wave }, 44100.0));
        // The source must be set before build, so that the song is made with the video's sound in
        // it.
        kernel.setSourceAudioFile (source);
        build();
    }

    void build()
    {
        kernel.buildAudio (noPackage, {}, score, scoreSettings, sourceSettings, 10.0, HistoryEvent::None);
    }

    Song& song() { return *kernel.getSong (Slot::score); }

    /** What the song writes in consecutive blocks of the given lengths from position. */
    std::vector<std::vector<float>> songBlocks (size_t channels, int position, std::initializer_list<size_t> lengths)
    {
        std::vector<std::vector<float>> result (channels);

        for (auto length : lengths)
        {
            std::vector<std::vector<float>> block (channels, std::vector<float> (length));
            std::vector<float*> pointers;

            for (auto& channel : block)
                pointers.push_back (channel.data());

            bool finished = false;
            // The song is asked directly, past the kernel and the output, which gives the samples
            // the output is compared with.
            song().process (pointers.data(), channels, length, 0, false, position, finished);

            // The blocks are joined channel by channel, so lengths of 4096 and 4096 give 8192
            // samples in each channel.
            for (size_t c = 0; c < channels; ++c)
                result[c].insert (result[c].end(), block[c].begin(), block[c].end());
        }

        return result;
    }

    static std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
    {
        // Copied into a sized vector: built from a pointer range, GCC 12 wrongly warns that the
        // vector frees a pointer that is not its own (-Wfree-nonheap-object).
        std::vector<float> samples (static_cast<size_t> (length));
        std::copy_n (buffer.getReadPointer (channel, start), length, samples.begin());
        return samples;
    }

    TemporaryFolder folder;
    NoPackage noPackage;
    AudioKernel kernel;
    Score score;
    TrackSettings scoreSettings{ 0.0f };
    TrackSettings sourceSettings{ 0.0f };
    int rebuilds = 0;
    bool editingPageShown = true;
    // Returns whether the music was built again. It leaves the play head at 0, so a kept play time
    // can only come from the output setting the position afterwards.
    AudioOutput output{ kernel, [this]
        {
            if (!editingPageShown)
                return false;

            ++rebuilds;
            build();
            kernel.setPosition (Slot::score, 0);
            return true;
        } };
};
} // namespace

TEST_F (AudioOutputTest, TheKernelFillsTheBlocksRegionOnItsChannelsAndTheDevicesOtherChannelsStaySilent)
{
    struct Case
    {
        const char* name;
        int deviceChannels;
        int startSample;
        int numSamples;
        /** How a song renders the block, 4096 samples at a time at most. */
        std::initializer_list<size_t> songBlockLengths;
    };

    const Case cases[] = {
        { "stereo", 2, 0, 512, { 512 } },
        { "more channels than the kernel's", 6, 0, 256, { 256 } },
        { "mono", 1, 0, 256, { 256 } },
        { "a region inside the buffer", 4, 100, 300, { 300 } },
        { "a block larger than a song's scratch buffer", 3, 0, 8192, { 4096, 4096 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set anew for every case, because rendering the previous one moved the play head on.
        kernel.setPosition (Slot::score, 44100);
        kernel.setPlaying (Slot::score, true);
        // A mono device gets one channel to compare, and a device with six gets only as many as
        // the output fills.
        const auto rendered = static_cast<size_t> (juce::jmin (c.deviceChannels, AudioOutput::numOutputChannels));
        const auto expected = songBlocks (rendered, 44100, c.songBlockLengths);

        // Ten samples more than the block needs, to see that nothing is written past its end. With
        // a start of 100 and 300 samples the buffer holds 410, and samples 0 to 99 and 400 to 409
        // must keep their 0.5.
        auto buffer = deviceBuffer (c.deviceChannels, c.startSample + c.numSamples + 10);
        output.renderBlock (juce::AudioSourceChannelInfo (&buffer, c.startSample, c.numSamples));

        for (int channel = 0; channel < c.deviceChannels; ++channel)
        {
            SCOPED_TRACE (channel);
            const auto region = channelOf (buffer, channel, c.startSample, c.numSamples);

            // The comparison is exact, sample for sample. Channels beyond the output's own must be
            // cleared to 0, since they came in filled with 0.5.
            if (channel < AudioOutput::numOutputChannels)
                EXPECT_EQ (region, expected[static_cast<size_t> (channel)]);
            else
                EXPECT_EQ (region, std::vector<float> (static_cast<size_t> (c.numSamples), 0.0f));

            // Outside the block's region the buffer is the device's.
            EXPECT_EQ (channelOf (buffer, channel, 0, c.startSample), std::vector<float> (static_cast<size_t> (c.startSample), 0.5f));
            EXPECT_EQ (channelOf (buffer, channel, c.startSample + c.numSamples, 10), std::vector<float> (10, 0.5f));
        }

        // The play head moves by the whole block, even one rendered in parts: 8192 samples take it
        // from 44100 to 52292.
        EXPECT_EQ (kernel.getPosition (Slot::score), 44100 + c.numSamples);
    }
}

TEST_F (AudioOutputTest, ADeviceStartAtAnotherRateRendersTheMusicAgainAndKeepsThePlayTime)
{
    // The play head starts at 88200, which is 2 s at 44100 Hz. At 48000 Hz the same 2 s are sample
    // 96000. Where nothing is built again the song keeps its old rate, so its position stays
    // 88200.
    struct Case
    {
        const char* name;
        bool editingPageShown;
        double rate;
        int rebuilds;
        int position;
    };

    const Case cases[] = {
        { "44100 to 48000 Hz", true, 48000.0, 1, 96000 },
        { "within half a hertz", true, 44100.4, 0, 88200 },
        { "before the editing page is shown", false, 48000.0, 0, 88200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Brings the kernel and the song back to 44100 Hz, as the case before may have left both
        // at another rate.
        kernel.prepareToPlay (2, 44100.0);
        build();
        rebuilds = 0;
        editingPageShown = c.editingPageShown;
        kernel.setPosition (Slot::score, 88200);

        output.prepareToPlay (c.rate);

        EXPECT_EQ (rebuilds, c.rebuilds);
        EXPECT_EQ (kernel.getPosition (Slot::score), c.position);
        // The kernel takes the device's rate in every case, even 44100.4 Hz, where the difference
        // of 0.4 is too small to build the music again.
        EXPECT_EQ (kernel.getSampleRate(), c.rate);
        EXPECT_EQ (kernel.getNumChannels(), 2u);
        // The song has the rate it was last built at, which differs from the kernel's when there
        // was no rebuild.
        EXPECT_EQ (song().getSampleRate(), c.rebuilds > 0 ? c.rate : 44100.0);
    }
}

TEST_F (AudioOutputTest, WithoutAScoreSongARateChangeRebuildsNothing)
{
    AudioKernel emptyKernel;
    // This callback would count a call and claim success, so a count of 0 shows that it was not
    // called at all.
    AudioOutput emptyOutput{ emptyKernel, [this]
        { return ++rebuilds > 0; } };

    emptyOutput.prepareToPlay (48000.0);

    EXPECT_EQ (rebuilds, 0);
    // The rate is still passed on, so a song built later can be made at the device's rate.
    EXPECT_EQ (emptyKernel.getSampleRate(), 48000.0);
}
