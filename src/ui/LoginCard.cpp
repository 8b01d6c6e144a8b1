/*
 * Paints a filled rounded panel with a thin border.
 */
#include "ui/LoginCard.h"

#include "ui/ColorProperties.h"

void LoginCard::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (ColorProperties::itemColor);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 16.0f);
    // The half-pixel inset keeps the 1 px stroke inside the component's bounds.
    g.setColour (ColorProperties::highlightedItemColor);
    g.drawRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 16.0f, 1.0f);
}
