/*
 * Checks the rectangles that VideoAreaLayout::forSize computes from a width and a height. The left
 * column keeps its place and width, while the video, its buttons and the transport bar follow the
 * window size.
 */
#include "editor/VideoAreaLayout.h"

#include <gtest/gtest.h>

namespace
{
using Box = juce::Rectangle<int>;
} // namespace

TEST (VideoAreaLayoutTest, PlacesEveryChildOfA1280By800Area)
{
    // The left column ends at 16 + 324 = 340, and a gap of 16 puts the video at 356 with a width
    // of 1280 - 356 - 16 = 908. The transport bar takes the bottom 200, so it starts at 600.
    const auto layout = VideoAreaLayout::forSize (1280, 800);

    EXPECT_EQ (layout.logo, Box (16, 16, 160, 48));
    EXPECT_EQ (layout.mediaSelector, Box (16, 80, 324, 128));
    EXPECT_EQ (layout.saveButton, Box (16, 224, 154, 40));
    EXPECT_EQ (layout.exportButton, Box (186, 224, 154, 40));
    EXPECT_EQ (layout.video, Box (356, 16, 908, 492));
    EXPECT_EQ (layout.playPauseButton, Box (803, 524, 62, 44));
    EXPECT_EQ (layout.stopButton, Box (742, 532, 49, 35));
    EXPECT_EQ (layout.transport, Box (0, 600, 1280, 200));
    EXPECT_EQ (layout.progressBar, Box (560, 231, 499, 30));
    EXPECT_EQ (layout.debugView, Box (16, 280, 324, 304));
}

TEST (VideoAreaLayoutTest, VideoAndTransportButtonsFollowTheSizeWhileTheLeftColumnStays)
{
    struct Case
    {
        int width, height;
        Box video, playPause, stop, progress, debugView;
    };

    // At width 1001 the video is 1001 - 372 = 629 wide and half of it truncates to 314. The play
    // button then sits at 356 + 314 - 7 = 663, and the stop button 61 further left at 602.
    const Case cases[] = {
        // Odd sizes: halves of the video's width truncate before the button offsets apply.
        { 1600, 1000, { 356, 16, 1228, 692 }, { 963, 724, 62, 44 }, { 902, 732, 49, 35 }, { 632, 331, 675, 30 }, { 16, 280, 324, 504 } },
        { 1001, 701, { 356, 16, 629, 393 }, { 663, 425, 62, 44 }, { 602, 433, 49, 35 }, { 497, 181, 345, 30 }, { 16, 280, 324, 205 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = VideoAreaLayout::forSize (c.width, c.height);
        EXPECT_EQ (layout.video, c.video) << c.width;
        EXPECT_EQ (layout.playPauseButton, c.playPause) << c.width;
        EXPECT_EQ (layout.stopButton, c.stop) << c.width;
        EXPECT_EQ (layout.progressBar, c.progress) << c.width;
        EXPECT_EQ (layout.debugView, c.debugView) << c.width;
        EXPECT_EQ (layout.transport, Box (0, c.height - 200, c.width, 200)) << c.width;
        EXPECT_EQ (layout.mediaSelector, Box (16, 80, 324, 128)) << c.width;
    }
}

// At height 480 the bar starts at 280, so the sum gives -16 and the height is held at 0; the
// panel's position and width don't change.
TEST (VideoAreaLayoutTest, QaPanelNeverGetsANegativeHeightInALowWindow)
{
    // The transport bar (from 300) reaches the save button (224 to 264): 300 - 280 - 16 = 4, then less.
    for (const auto& [height, expected] : { std::pair{ 500, 4 }, std::pair{ 480, 0 }, std::pair{ 300, 0 } })
        EXPECT_EQ (VideoAreaLayout::forSize (1280, height).debugView, Box (16, 280, 324, expected)) << height;
}
