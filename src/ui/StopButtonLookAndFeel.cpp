/*
 * Has FramedPlate draw the plate first, in its colour for hover and press, then puts a 12-pixel
 * square over the centre: at (14, 9) in a button of 40 by 30.
 */
#include "ui/StopButtonLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/FramedPlate.h"

void StopButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    FramedPlate::draw (g, width, height, FramedPlate::getStateColour (isHighlighted, isDown));

    g.setColour (ColorProperties::white);
    g.fillRoundedRectangle (width * 0.5f - 6.0f, (height - 12.0f) * 0.5f, 12.0f, 12.0f, 3.0f);
}
