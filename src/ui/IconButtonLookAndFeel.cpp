#include "ui/IconButtonLookAndFeel.h"

#include "ui/FramedPlate.h"

void IconButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    g.setColour (FramedPlate::getStateColour (isHighlighted, isDown));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 8.0f);

    // The standard drawing adds the button's own background colour and caption; the button
    // draws its images over this.
    juce::LookAndFeel_V2::drawDrawableButton (g, button, false, false);
}
