#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws a text button as a framed plate with its text at the left and a chevron at the right
    (the video and Sound Universe selector buttons).
*/
class MediaButtonLookAndFeel : public CustomLookAndFeel
{
public:
    MediaButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaButtonLookAndFeel)
};
