/*
 * Pins down the pixel rectangles that the layout computes for a package row from nothing but its
 * width and height. The same layout value then places chips between the tempo chip and the select
 * button, so the second test builds on positions the first one fixes.
 */
#include "browser/AudioTrackItemLayout.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (AudioTrackItemLayout, PackageRowAtItsListHeightAndSmaller)
{
    struct Case
    {
        int width, height;
        Rect artwork, play, name, tempo, credits, select, icon, label;
    };

    // The right-hand parts keep their distance to the row's right end: the select button starts at
    // 960 - 151 = 809, and at 100 - 151 = -51 in a row that is too narrow. The artwork's side is
    // the height less 16 but not below 0, so a height of 10 gives 0.
    const Case cases[] = {
        { 960, 88, { 16, 8, 72, 72 }, { 38, 30, 28, 28 }, { 104, 5, 480, 35 }, { 104, 50, 70, 26 }, { 924, 34, 20, 20 }, { 809, 24, 99, 40 }, { 816, 34, 20, 20 }, { 844, 24, 56, 40 } },
        { 641, 40, { 16, 8, 24, 24 }, { 38, 30, 0, 0 }, { 56, 2, 320, 16 }, { 56, 28, 70, 12 }, { 605, 10, 20, 20 }, { 490, 0, 99, 40 }, { 497, 10, 20, 20 }, { 525, 0, 56, 40 } },
        { 100, 10, { 16, 8, 0, 0 }, { 38, 30, 0, 0 }, { 32, 0, 50, 4 }, { 32, 14, 70, 3 }, { 64, -5, 20, 20 }, { -51, -15, 99, 40 }, { -44, -5, 20, 20 }, { -16, -15, 56, 40 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = AudioTrackItemLayout::forPackageRow (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));

        EXPECT_EQ (layout.artwork, c.artwork);
        EXPECT_EQ (layout.playButton, c.play);
        EXPECT_EQ (layout.nameLabel, c.name);
        EXPECT_EQ (layout.tempoChip, c.tempo);
        EXPECT_EQ (layout.creditsButton, c.credits);
        EXPECT_EQ (layout.selectButton, c.select);
        EXPECT_EQ (layout.selectedIcon, c.icon);
        EXPECT_EQ (layout.selectedLabel, c.label);
        EXPECT_EQ (layout.chipLimit, c.select.getX());
    }
}

TEST (AudioTrackItemLayout, ChipsThatDoNotFitAreSkippedAndLaterOnesMayStillFit)
{
    // Chips start at 182 (tempo chip end + 8) and must end before 809 in a 960-pixel row.
    const auto layout = AudioTrackItemLayout::forPackageRow (960, 88);

    // Widths and results share their indexes, since a skipped chip leaves an empty entry. The
    // 60-pixel chip ends at 242, so the next may start 8 later, at 250.
    const auto placed = layout.placeChips ({ 60, 600, 40, 511, 510 }, layout.rowClipRight);

    ASSERT_EQ (placed.size(), 5u);
    EXPECT_EQ (placed[0], Rect (182, 50, 60, 26));
    EXPECT_FALSE (placed[1].has_value()) << "250 + 600 reaches the select button";
    EXPECT_EQ (placed[2], Rect (250, 50, 40, 26)) << "tried where the skipped chip would have started";
    EXPECT_FALSE (placed[3].has_value()) << "298 + 511 ends exactly at the select button";
    EXPECT_EQ (placed[4], Rect (298, 50, 510, 26));

    EXPECT_TRUE (layout.placeChips ({}, layout.rowClipRight).empty());
}
