/*
 * Checks how a buffer allocates, clears, moves and releases its channels. The caller sets the
 * length first and then calls resizeArray, which makes new zeroed channels of that length; until
 * then the old arrays keep the size they were made with.
 */
#include "engine/BufferArray.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (BufferArray, resizeGivesZeroedChannelsOfTheCurrentLength)
{
    BufferArray<float> buffer;
    EXPECT_EQ (buffer.channels, nullptr);

    buffer.length = 5;
    buffer.resizeArray (2);
    ASSERT_EQ (buffer.numChannels, 2u);
    // Leaves a non-zero sample behind, so that memory reused without clearing could show up after
    // the next resize.
    buffer.channels[1][4] = 0.5f;

    buffer.length = 3;
    buffer.resizeArray (3);
    ASSERT_EQ (buffer.numChannels, 3u);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_TRUE (std::all_of (buffer.channels[c], buffer.channels[c] + 3, [] (float x) { return x == 0.0f; }));

    buffer.resizeArray (0);
    EXPECT_EQ (buffer.numChannels, 0u);
    EXPECT_EQ (buffer.channels, nullptr);

    buffer.resizeArray (1);
    auto* channel = buffer.channels[0];
    // Moving hands over the same channel pointer and leaves the source with none, so a channel has
    // one owner.
    BufferArray<float> moved (std::move (buffer));
    EXPECT_EQ (moved.channels[0], channel);
    EXPECT_EQ (moved.length, 3u);
    EXPECT_EQ (buffer.channels, nullptr);
}

TEST (BufferArray, aWholeSongChannelIsZeroedAndGivenBackAtTheLengthItWasMadeWith)
{
    // Far above the size that is mapped on its own: ten minutes at 48 kHz.
    BufferArray<float> buffer;
    buffer.length = 48000 * 600;
    buffer.resizeArray (2);

    for (size_t c = 0; c < 2; ++c)
    {
        const auto* channel = buffer.channels[c];
        EXPECT_TRUE (std::all_of (channel, channel + buffer.length, [] (float x) { return x == 0.0f; }));
        buffer.channels[c][buffer.length - 1] = 1.0f;
    }

    // Shorter, then empty: the arrays go with the size they had.
    buffer.length = 10;
    buffer.resizeArray (2);
    EXPECT_EQ (buffer.channels[1][9], 0.0f);

    buffer.length = 0;
    buffer.resizeArray (1);
    // A channel of length zero still gets a pointer that is not null.
    EXPECT_NE (buffer.channels[0], nullptr);
}
