/*
 * Wraps buttons of given widths into centred rows. It first settles one button count for all rows,
 * trying one row, then two and so on until each row clears the reserve, and then steps through the
 * widths by that count to produce the rectangles.
 */
#include "browser/FilterRowLayout.h"

#include <algorithm>
#include <numeric>

namespace FilterRowLayout
{
namespace
{
    int rowWidth (const std::vector<int>& widths, size_t first, size_t end)
    {
        const auto sum = std::accumulate (widths.begin() + (long) first, widths.begin() + (long) end, 0);
        // Gaps stand between neighbours only, so three buttons add two of them. The subtraction is
        // unsigned, so end must be greater than first.
        return sum + gap * (int) (end - first - 1);
    }

    bool fits (const std::vector<int>& widths, size_t perRow, int areaWidth)
    {
        for (size_t first = 0; first < widths.size(); first += perRow)
            if (rowWidth (widths, first, std::min (first + perRow, widths.size())) > areaWidth - countReserve)
                return false;

        return true;
    }

    /** Centred, or moved left just enough to clear the count. */
    int rowX (int width, int areaWidth)
    {
        const auto centred = (areaWidth - width) / 2;
        // In an area of 600, a row of 400 would be centred at 100, but the reserve allows at most
        // 600 - 128 - 400 = 72, so it starts at 72. A row too wide to clear the reserve is simply
        // centred.
        return width <= areaWidth - countReserve ? std::min (centred, areaWidth - countReserve - width) : centred;
    }

    size_t buttonsPerRow (const std::vector<int>& widths, int areaWidth)
    {
        const auto n = widths.size();

        for (size_t rows = 1; rows < n; ++rows)
        {
            // Rounds up: seven buttons on two rows give 8 / 2 = 4, so the rows hold four and
            // three.
            const auto perRow = (n + rows - 1) / rows;

            if (fits (widths, perRow, areaWidth))
                return perRow;
        }

        // A single button skips the loop and ends here as well.
        return 1;
    }
} // namespace

std::vector<juce::Rectangle<int>> place (const std::vector<int>& widths, int areaWidth, int top)
{
    std::vector<juce::Rectangle<int>> bounds;

    if (widths.empty())
        return bounds;

    const auto perRow = buttonsPerRow (widths, areaWidth);
    auto y = top;

    for (size_t first = 0; first < widths.size(); first += perRow)
    {
        const auto end = std::min (first + perRow, widths.size());
        auto x = rowX (rowWidth (widths, first, end), areaWidth);

        for (auto i = first; i < end; ++i)
        {
            bounds.emplace_back (x, y, widths[i], buttonHeight);
            x += widths[i] + gap;
        }

        y += buttonHeight + gap;
    }

    return bounds;
}

int bottomOf (const std::vector<juce::Rectangle<int>>& bounds, int top)
{
    auto bottom = top;

    for (const auto& b : bounds)
        bottom = std::max (bottom, b.getBottom());

    return bottom;
}
} // namespace FilterRowLayout
