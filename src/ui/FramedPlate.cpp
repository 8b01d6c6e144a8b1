/*
 * Draws a button's plate as two stacked rounded rectangles, so that the rim of the lower one shows
 * as the frame, and picks a fill from the button's state.
 */
#include "ui/FramedPlate.h"

#include "ui/ColorProperties.h"

void FramedPlate::draw (juce::Graphics& g, float width, float height, juce::Colour stateColour)
{
    g.setColour (ColorProperties::highlightedItemColor);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);
    g.setColour (stateColour);
    // A side under 2 pixels gives the inside a size of 0, not a negative one.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), 8.0f);
}

juce::Colour FramedPlate::getStateColour (bool isHighlighted, bool isDown)
{
    if (isDown)
        return ColorProperties::itemDownColor;

    return isHighlighted ? ColorProperties::highlightedItemColor : ColorProperties::itemColor;
}
