#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a toggle button as a small rounded box, filled and ticked when on; the button's text
    is left to a label beside it, and hover and press are not shown.
*/
class CheckBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CheckBoxLookAndFeel() = default;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CheckBoxLookAndFeel)
};
