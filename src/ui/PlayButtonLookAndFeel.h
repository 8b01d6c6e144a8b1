#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws a drawable button as a framed plate with a play or pause symbol (the video's play
    button). The host writes isPlaying and repaints the button.
*/
class PlayButtonLookAndFeel : public CustomLookAndFeel
{
public:
    PlayButtonLookAndFeel() = default;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

    /** Shows the pause symbol rather than the play symbol. */
    bool isPlaying = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButtonLookAndFeel)
};
