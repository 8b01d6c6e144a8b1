/*
 * Checks where the filter buttons are placed for a given pop-up width: exact positions for chosen
 * cases, then general limits over many widths and button counts. The layout takes only widths, the
 * pop-up width and the top edge, so no components are needed.
 */
#include "browser/FilterRowLayout.h"

#include <gtest/gtest.h>

namespace
{
using Bounds = std::vector<juce::Rectangle<int>>;

std::vector<int> buttons (int count, int statusButtons = 0)
{
    std::vector<int> widths ((size_t) count, 120);
    widths.insert (widths.end(), (size_t) statusButtons, 84);
    return widths;
}

/** The result count's label: 100 wide, 120 from the right edge, on the first row. */
juce::Rectangle<int> countLabel (int width) { return { width - 120, 156, 100, 44 }; }
} // namespace

TEST (FilterRowLayout, OneCentredRowWhenItLeavesTheCountClearOtherwiseRowsOfEqualCount)
{
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        int width;
        Bounds expected;
    };

    // Gaps are 8 pixels. Five buttons take 5 * 120 + 4 * 8 = 632, so at 960 they start at (960 -
    // 632) / 2 = 164. With the sixth the row is 724 wide and centring would end it at 842, past
    // the count at 840; it starts at 108 instead and ends at 832. A second row lies 33 + 8 lower,
    // at 197.
    const Case cases[] = {
        { "BPM, three categories and Brand at 960", buttons (5), 960, { { 164, 156, 120, 33 }, { 292, 156, 120, 33 }, { 420, 156, 120, 33 }, { 548, 156, 120, 33 }, { 676, 156, 120, 33 } } },
        { "the Status button too: moved left to clear the count", buttons (5, 1), 960, { { 108, 156, 120, 33 }, { 236, 156, 120, 33 }, { 364, 156, 120, 33 }, { 492, 156, 120, 33 }, { 620, 156, 120, 33 }, { 748, 156, 84, 33 } } },
        { "the minimum window: three then two, each centred", buttons (5), 640, { { 132, 156, 120, 33 }, { 260, 156, 120, 33 }, { 388, 156, 120, 33 }, { 196, 197, 120, 33 }, { 324, 197, 120, 33 } } },
        { "BPM alone", buttons (1), 640, { { 260, 156, 120, 33 } } },
        { "narrower than one button: one per row", buttons (2), 200, { { 40, 156, 120, 33 }, { 40, 197, 120, 33 } } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FilterRowLayout::place (c.widths, c.width, 156), c.expected) << c.name;
        EXPECT_EQ (FilterRowLayout::bottomOf (c.expected, 189), c.expected.back().getBottom()) << c.name;
    }

    EXPECT_EQ (FilterRowLayout::place ({}, 960, 156), Bounds());
    // With no buttons there is no last row, so the given fallback comes back unchanged.
    EXPECT_EQ (FilterRowLayout::bottomOf ({}, 189), 189);
}

TEST (FilterRowLayout, ButtonsNeverMeetTheCountNorLeaveThePopUp)
{
    for (const auto width : { 640, 700, 800, 960 })
    {
        // Each layout adds one 84 wide button, so rows of mixed widths are covered, with two to
        // ten buttons.
        for (int count = 1; count <= 9; ++count)
        {
            for (const auto& bounds : FilterRowLayout::place (buttons (count, 1), width, 156))
            {
                EXPECT_FALSE (bounds.intersects (countLabel (width))) << width << " wide, " << count << " buttons";
                EXPECT_GE (bounds.getX(), 0);
                EXPECT_LE (bounds.getRight(), width);
            }
        }
    }
}
