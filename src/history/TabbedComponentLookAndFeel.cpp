/*
 * Paints a tab from two facts, its text and whether it is in front, and ignores the mouse state.
 */
#include "history/TabbedComponentLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

void TabbedComponentLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto area = button.getLocalBounds();
    const auto isFront = button.isFrontTab();

    if (isFront)
    {
        g.setColour (ColorProperties::electricBlue);
        g.fillRect (area);
        g.setColour (ColorProperties::white);
        g.drawRect (area, 2);
    }

    auto font = DesignProperties::getFont (DesignProperties::FontType::Subtitle);
    // Changes this local copy only, not the shared design font.
    font.setHeight (16.0f);
    g.setFont (font);
    // An alpha of 0x99 is 153 of 255, so the text behind is 60% opaque white.
    g.setColour (isFront ? ColorProperties::white : juce::Colour (0x99ffffff));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.0f);
}
