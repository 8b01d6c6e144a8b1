#pragma once

#include "engine/SampleArrayAllocator.h"

#include <cstddef>
#include <type_traits>
#include <utility>

/**
    A multichannel sample buffer: one owned heap array of length samples per channel.

    To change the length, set length and call resizeArray again: every channel is freed and
    given a new zeroed array. Move-only: the channel arrays have one owner.
*/
template <typename T>
class BufferArray
{
    static_assert (std::is_trivial_v<T>, "channels are zeroed memory");

public:
    BufferArray() = default;
    virtual ~BufferArray() { freeChannels(); }

    BufferArray (BufferArray&& other) noexcept { swapWith (other); }

    BufferArray& operator= (BufferArray&& other) noexcept
    {
        BufferArray released (std::move (other));
        swapWith (released);
        return *this;
    }

    /** Frees every channel, then makes numChannelsToUse zeroed channels of the current length. */
    virtual void resizeArray (unsigned long numChannelsToUse)
    {
        freeChannels();
        numChannels = numChannelsToUse;

        if (numChannels == 0)
            return;

        channels = new T*[numChannels]();
        allocatedLength = length;

        for (size_t c = 0; c < numChannels; ++c)
            channels[c] = static_cast<T*> (SampleArrayAllocator::allocateZeroed (length * sizeof (T)));
    }

    T** channels = nullptr;
    size_t numChannels = 0;
    size_t length = 0;

private:
    void freeChannels() noexcept
    {
        for (size_t c = 0; c < numChannels; ++c)
            SampleArrayAllocator::release (channels[c], allocatedLength * sizeof (T));

        delete[] channels;
        channels = nullptr;
        numChannels = 0;
    }

    void swapWith (BufferArray& other) noexcept
    {
        std::swap (channels, other.channels);
        std::swap (numChannels, other.numChannels);
        std::swap (length, other.length);
        std::swap (allocatedLength, other.allocatedLength);
    }

    /** The length the channels were made with: length may have been set anew since. */
    size_t allocatedLength = 0;

    BufferArray (const BufferArray&) = delete;
    BufferArray& operator= (const BufferArray&) = delete;
};
