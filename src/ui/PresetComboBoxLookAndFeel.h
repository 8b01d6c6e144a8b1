#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws the section-type combo box with the mark of the selected part type at its left.

    The host numbers its items part type + 1 and may leave the "Sonic Logo" item out, so the mark
    is chosen by the selected item's id, never by its position.
*/
class PresetComboBoxLookAndFeel : public CustomLookAndFeel
{
public:
    PresetComboBoxLookAndFeel() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    /** The resource name of the mark the box shows: the selected part type's mark, or the blank
        one when nothing is selected, the shown text is not the selected item's, or the type has none.
    */
    static const char* getIconResourceName (const juce::ComboBox& box);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBoxLookAndFeel)
};
