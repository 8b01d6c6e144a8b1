#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/**
    Where the children of a package row go, for a row of the given size: the artwork square at
    the left, the name and the chip line beside it, the credits button at the right end and the
    select button (or the "Selected" mark) before it. Plain value; no display needed.
*/
struct AudioTrackItemLayout
{
    /** The layout of a package row of the size (an 88-pixel row puts the artwork at 16, 8, 72, 72). */
    static AudioTrackItemLayout forPackageRow (int width, int height);

    /**
        Bounds for each tag chip of the preferred widths, along the chip line after the tempo
        chip. A chip that would reach chipLimit is hidden (no bounds) and the next one is tried
        at the same place; a shown chip is clipped at clipRight.
    */
    std::vector<std::optional<juce::Rectangle<int>>> placeChips (const std::vector<int>& preferredWidths, int clipRight) const;

    juce::Rectangle<int> artwork, playButton, nameLabel, tempoChip, creditsButton, selectButton, selectedIcon, selectedLabel;

    /** Chips must end before this x: the select button's left edge. */
    int chipLimit = 0;

    /** The right edge a chip is clipped at when the select button is hidden. */
    int rowClipRight = 0;
};
