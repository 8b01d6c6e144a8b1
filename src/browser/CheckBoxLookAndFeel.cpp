/*
 * Draws a toggle button as a rounded box, filled and with a tick mark when on.
 */
#include "browser/CheckBoxLookAndFeel.h"

#include "ui/ColorProperties.h"

void CheckBoxLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto ticked = button.getToggleState();
    // The 5-pixel inset turns a 24-pixel button into a 14-pixel box, and the clamp stops tiny
    // buttons going negative.
    const juce::Rectangle<float> box (5.0f, 5.0f, (float) juce::jmax (button.getWidth() - 10, 0), (float) juce::jmax (button.getHeight() - 10, 0));

    g.setColour (ticked ? ColorProperties::electricBlue : juce::Colours::transparentBlack);
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (ColorProperties::deepBlue500);
    g.drawRoundedRectangle (box, 2.5f, 5.0f / 6.0f);

    if (!ticked)
        return;

    // Maps fractions of the box to pixels, so the tick scales with it.
    const auto at = [&box] (float x, float y)
    { return juce::Point<float> (box.getX() + x * box.getWidth(), box.getY() + y * box.getHeight()); };

    juce::Path tick;
    tick.startNewSubPath (at (0.22f, 0.55f));
    tick.lineTo (at (0.42f, 0.74f));
    tick.lineTo (at (0.78f, 0.28f));

    g.setColour (ColorProperties::white);
    g.strokePath (tick, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
