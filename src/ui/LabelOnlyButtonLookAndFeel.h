#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a text button as its text alone: grey, white while the pointer is over it, no plate. */
class LabelOnlyButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LabelOnlyButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelOnlyButtonLookAndFeel)
};
