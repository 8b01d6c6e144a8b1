#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws a drawable button as a speaker or a muted speaker, either white on a round plate or as
    a bare icon recoloured by the button's state. The host owns one per button and writes the
    members, then repaints the button.
*/
class SpeakerButtonLookAndFeel : public CustomLookAndFeel
{
public:
    SpeakerButtonLookAndFeel() = default;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

    /** Shows the muted speaker. */
    bool isMuted = false;

    /** Draws a round plate behind a white icon rather than recolouring a bare icon. */
    bool hasBackground = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpeakerButtonLookAndFeel)
};
