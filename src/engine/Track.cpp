/*
 * Keeps a track's sample arrays and turns its decibel gain into a linear factor; setFormat fixes
 * the channel count that a later setLength allocates for.
 */
#include "engine/Track.h"

#include "engine/VectorOps.h"

#include <cmath>

Track::Track()
{
    setFormat (numChannels, sampleRate);
}

void Track::setFormat (size_t numChannelsToUse, double sampleRateToUse)
{
    sampleRate = sampleRateToUse;

    // With an unchanged channel count the samples and their length stay, and only the rate is
    // replaced.
    if (numChannelsToUse == buffer.numChannels)
        return;

    numChannels = numChannelsToUse;
    buffer.length = 0;
    buffer.resizeArray (numChannels);
}

void Track::setLength (size_t newLength)
{
    // Fresh memory costs a page fault per page; a rebuild of the same length reuses its arrays.
    if (newLength == buffer.length && numChannels == buffer.numChannels)
    {
        clear();
        return;
    }

    buffer.length = newLength;
    buffer.resizeArray (numChannels);
}

void Track::clear() noexcept
{
    for (size_t c = 0; c < buffer.numChannels; ++c)
        VectorOps::clear (buffer.channels[c], buffer.length);
}

float Track::getGainFactor (bool withSettings) const noexcept
{
    auto decibels = gain;

    if (withSettings && settingsGain != nullptr)
        decibels += settingsGain->load (std::memory_order_relaxed);

    // The cut-off yields an exact zero, which lets the mixer skip the track; -6 dB gives about
    // 0.501.
    return decibels <= -60.0f ? 0.0f : std::pow (10.0f, decibels / 20.0f);
}
