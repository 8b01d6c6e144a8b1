#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>

class AudioKernel;

/**
    What the output device plays: each block the device asks for is handed to the kernel, which
    lets the score song and then the pre-listen write it. The main component, the program's one
    audio source, forwards the device's calls here.

    A device that starts at another rate drops the pre-listen; the score song is then rendered
    again at the new rate through rebuildScore, which says whether it rebuilt (only once the
    editing page is shown), and the play position is carried over in time.

    Threads: prepareToPlay on the thread that starts the device (the message thread, before the
    device's first block); renderBlock on the device's thread, allocating nothing and taking no
    lock. The kernel is borrowed and outlives the device.
*/
class AudioOutput
{
public:
    /** The channels asked of the device and given to the kernel. */
    static constexpr int numOutputChannels = 2;

    AudioOutput (AudioKernel& kernel, std::function<bool()> rebuildScore);

    /** The device is about to start at this rate. */
    void prepareToPlay (double sampleRate);

    /**
        Device thread: the kernel writes the first numOutputChannels channels of the block (all
        the block's samples, however many); further channels of the device stay silent.
    */
    void renderBlock (const juce::AudioSourceChannelInfo& block) noexcept;

private:
    AudioKernel& kernel;
    std::function<bool()> rebuildScore;
    std::array<float*, numOutputChannels> outputChannels{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioOutput)
};
