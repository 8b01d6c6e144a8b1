/*
 * Draws a stack of rows and places controls in them, both from the same list of row heights, so a
 * caller must pass one list to all the functions for controls and cards to line up.
 */
#include "editor/RowCards.h"

#include "ui/ColorProperties.h"

#include <numeric>

namespace RowCards
{
void paint (juce::Graphics& g, int width, const std::vector<int>& rowHeights)
{
    constexpr float cornerSize = 8.0f;
    g.setColour (ColorProperties::itemColor.withAlpha ((juce::uint8) 0xE6));

    auto y = 0;

    for (size_t i = 0; i < rowHeights.size(); ++i)
    {
        const auto height = rowHeights[i];
        const auto isFirst = i == 0;
        // A single row is both first and last, so it gets all four corners rounded.
        const auto isLast = i + 1 == rowHeights.size();

        juce::Path card;
        card.addRoundedRectangle (0.0f, (float) y, (float) width, (float) (height - 1), cornerSize, cornerSize, isFirst, isFirst, isLast, isLast);
        g.fillPath (card);
        y += height;
    }
}

// The index must name an existing row. With rows of 52 and 52, index 1 gives 52 + (52 - 40) / 2 =
// 58.
int controlY (const std::vector<int>& rowHeights, size_t index)
{
    const auto above = std::accumulate (rowHeights.begin(), rowHeights.begin() + (std::ptrdiff_t) index, 0);
    return (int) ((float) above + (float) (rowHeights[index] - controlHeight) / 2.0f);
}

void placeAcross (juce::Component& control, int width, const std::vector<int>& rowHeights, size_t index)
{
    control.setBounds (16, controlY (rowHeights, index), width - 32, controlHeight);
}
} // namespace RowCards
