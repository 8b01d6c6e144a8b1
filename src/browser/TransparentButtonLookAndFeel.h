#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws no button background: with no text, a button drawn by it is invisible but clickable. */
class TransparentButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TransparentButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentButtonLookAndFeel)
};
