/*
 * Hands the device's start and its blocks to the kernel. A start may rebuild the score song and
 * seek it; a block goes out through channel pointers refilled on each call.
 */
#include "app/AudioOutput.h"

#include "engine/AudioKernel.h"

AudioOutput::AudioOutput (AudioKernel& kernelToPlay, std::function<bool()> rebuildScoreToUse)
    : kernel (kernelToPlay)
    , rebuildScore (std::move (rebuildScoreToUse))
{
}

void AudioOutput::prepareToPlay (double sampleRate)
{
    const auto playTime = kernel.prepareToPlay (numOutputChannels, sampleRate);

    if (!playTime.has_value() || !rebuildScore())
        return;

    // The position counts samples, so the seconds are multiplied by the new rate: 2 s at 48000 Hz
    // is sample 96000.
    if (kernel.getSong (AudioKernel::Slot::score) != nullptr)
        kernel.setPosition (AudioKernel::Slot::score, static_cast<int> (static_cast<double> (*playTime) * sampleRate));
}

void AudioOutput::renderBlock (const juce::AudioSourceChannelInfo& block) noexcept
{
    auto& buffer = *block.buffer;
    const auto channels = juce::jmin (buffer.getNumChannels(), numOutputChannels);

    // The pointers already include startSample, so the kernel writes from index 0.
    for (int c = 0; c < channels; ++c)
        outputChannels[static_cast<size_t> (c)] = buffer.getWritePointer (c, block.startSample);

    kernel.renderBlock (outputChannels.data(), static_cast<size_t> (channels), static_cast<size_t> (block.numSamples));

    for (int c = channels; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, block.startSample, block.numSamples);
}
