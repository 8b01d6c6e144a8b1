/*
 * Turns a row's width and height into pixel rectangles anchored to its two ends, then fits the tag
 * chips into the gap after the tempo chip, so placeChips() depends on the values forPackageRow()
 * has filled in.
 */
#include "browser/AudioTrackItemLayout.h"

AudioTrackItemLayout AudioTrackItemLayout::forPackageRow (int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto heightInt = (int) h;

    const auto nameHeight = (int) ((double) h * 0.4);
    const auto chipHeight = (int) ((double) h * 0.3);
    // Centres the name on a quarter of the height: for 88 pixels it is 35 high and starts at 22 -
    // 17 = 5.
    const auto nameY = (int) (0.25f * h - (float) (nameHeight / 2));
    const auto chipY = nameHeight + nameY + 10;
    const auto right = (int) (w - 36.0f);
    const auto selectY = (int) ((h - 40.0f) * 0.5f);
    const auto artworkSize = juce::jmax (heightInt - 16, 0);
    const auto playSize = juce::jmax (heightInt - 60, 0);

    AudioTrackItemLayout layout;
    layout.artwork = { 16, 8, artworkSize, artworkSize };
    // Shares its centre with the artwork from a height of 60 up: at 88 both are centred on 52, 44.
    layout.playButton = { 38, 30, playSize, playSize };

    const auto textX = layout.artwork.getRight() + 16;
    layout.nameLabel = { textX, nameY, (int) (0.5f * w), nameHeight };
    layout.tempoChip = { textX, chipY, 70, chipHeight };
    layout.creditsButton = { right, (int) ((h - 20.0f) * 0.5f), 20, 20 };
    layout.selectButton = { right - 115, selectY, 99, 40 };
    layout.selectedIcon = { right - 108, selectY + 10, 20, 20 };
    layout.selectedLabel = { right - 80, selectY, 56, 40 };
    layout.chipLimit = right - 115;
    layout.rowClipRight = (int) (w - 16.0f);
    return layout;
}

std::vector<std::optional<juce::Rectangle<int>>> AudioTrackItemLayout::placeChips (const std::vector<int>& preferredWidths, int clipRight) const
{
    std::vector<std::optional<juce::Rectangle<int>>> bounds;
    auto x = tempoChip.getRight() + 8;

    for (const auto preferred : preferredWidths)
    {
        // With chipLimit 449 and x at 182, widths 100, 200 and 50 give a chip at 182, none, and
        // one at 290.
        if (x + preferred >= chipLimit)
        {
            bounds.push_back (std::nullopt);
            continue;
        }

        const auto chipWidth = juce::jmin (preferred, juce::jmax (clipRight - x, 0));
        bounds.push_back (juce::Rectangle<int> (x, tempoChip.getY(), chipWidth, tempoChip.getHeight()));
        x += chipWidth + 8;
    }

    return bounds;
}
