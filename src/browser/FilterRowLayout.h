#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/**
    Where the browser's visible filter buttons go: one centred row under the search field, as
    long as it leaves the result count at the right edge clear (moved left when centring alone
    would not); otherwise the buttons wrap into as few rows as keep it clear, with the same
    number of buttons on each row but the last. Plain functions; no display needed.
*/
namespace FilterRowLayout
{
constexpr int buttonHeight = 33;
constexpr int gap = 8;

/** The right part of the first row kept for the result count (its width and its gap). */
constexpr int countReserve = 128;

/**
    Bounds for buttons of the widths, in order, for a pop-up of the width, the first row at top.
    A row narrower than one button still gets that button.
*/
std::vector<juce::Rectangle<int>> place (const std::vector<int>& widths, int areaWidth, int top);

/** The bottom of the lowest bounds; top when there are none. */
int bottomOf (const std::vector<juce::Rectangle<int>>& bounds, int top);
} // namespace FilterRowLayout
