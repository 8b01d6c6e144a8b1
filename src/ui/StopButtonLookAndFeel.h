#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a drawable button as a framed plate with a white stop square (the video's stop button). */
class StopButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    StopButtonLookAndFeel() = default;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopButtonLookAndFeel)
};
