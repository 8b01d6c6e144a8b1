#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    The look of the editing page's small cards (section settings, section removal, volume): a stack
    of rows, each a translucent card one pixel shorter than its row, so the call-out box shows
    through as a separator; the top card has rounded top corners and the bottom card rounded bottom
    corners. Every control sits in a row, 40 pixels high, centred.
*/
namespace RowCards
{
constexpr int controlHeight = 40;

void paint (juce::Graphics&, int width, const std::vector<int>& rowHeights);

/** The y of a control of controlHeight centred in the row at index. */
int controlY (const std::vector<int>& rowHeights, size_t index);

/** Places the control across the row at index of a card of the width, 16 pixels in from each side. */
void placeAcross (juce::Component& control, int width, const std::vector<int>& rowHeights, size_t index);
} // namespace RowCards
