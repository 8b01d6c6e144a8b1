/*
 * Draws the inherited combo box first and then lays a square mark over its left end, so the mark
 * is not painted over. The mark is looked up from the box's selection on each paint, and no state
 * is kept between paints.
 */
#include "ui/PresetComboBoxLookAndFeel.h"

#include "ui/ResourceIcon.h"

#include <array>

namespace
{
constexpr const char* blankIcon = "blank_svg";

// Indexed by part type: Start, Build Up, Climax, Build Down, Sonic Logo.
constexpr std::array<const char*, 5> partTypeIcons{ "preset_start_svg", "preset_build_up_svg", "preset_climax_svg", "preset_build_down_svg", "preset_sonic_logo_svg" };
} // namespace

void PresetComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    CustomLookAndFeel::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);

    if (auto icon = ResourceIcon::createDrawable (getIconResourceName (box)))
        drawIcon (g, { 6.0f, 6.0f, (float) height - 12.0f, (float) height - 12.0f }, *icon, 1.0f);
}

const char* PresetComboBoxLookAndFeel::getIconResourceName (const juce::ComboBox& box)
{
    const auto selectedId = box.getSelectedId();
    const auto index = box.indexOfItemId (selectedId);

    // Id 0 is the framework's value for no selection; the text comparison rejects a shown text
    // that differs from the item's.
    if (selectedId == 0 || index < 0 || box.getText() != box.getItemText (index))
        return blankIcon;

    // Id 3 gives part type 2, the climax mark; id 6 gives 5, past the table, and so the blank
    // mark.
    const auto partType = selectedId - 1;

    if (partType < 0 || partType >= (int) partTypeIcons.size())
        return blankIcon;

    return partTypeIcons[(size_t) partType];
}
