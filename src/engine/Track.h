#pragma once

#include "engine/BufferArray.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>

/**
    One track of a Song: its samples over the song's whole length, one array per channel, and
    its gain.

    The gain in dB is the track's own gain plus, when set, the gain behind settingsGain (a
    project volume that the message thread changes while the device thread plays). A total of
    -60 dB or less is silence.
*/
class Track
{
public:
    /** Two empty channels at 44100 Hz, gain 0 dB. */
    Track();

    /** Takes the format; a new channel count empties the channels until the next setLength. */
    void setFormat (size_t numChannelsToUse, double sampleRateToUse);

    /** Gives every channel this many zeroed samples. */
    void setLength (size_t newLength);

    /** Zeroes every channel over the track's length. */
    void clear() noexcept;

    /** The linear factor of the own gain, plus the settings gain when withSettings is set. */
    float getGainFactor (bool withSettings) const noexcept;

    /** Channel arrays (numChannels of them, each length long). */
    float* const* getChannels() const noexcept { return buffer.channels; }
    size_t getLength() const noexcept { return buffer.length; }
    size_t getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Not owned; null means 0 dB. Read on the device thread. */
    const std::atomic<float>* settingsGain = nullptr;
    /** The track's own gain in dB. */
    float gain = 0.0f;

private:
    BufferArray<float> buffer;
    size_t numChannels = 2;
    double sampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Track)
};
