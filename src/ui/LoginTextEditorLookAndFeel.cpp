/*
 * Paints a text field's rounded ground and border, both with the same corner radius.
 */
#include "ui/LoginTextEditorLookAndFeel.h"

#include "ui/ColorProperties.h"

void LoginTextEditorLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (ColorProperties::deepBlue900);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);
}

void LoginTextEditorLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto colour = ColorProperties::highlightedItemColor;
    // Passing true also counts focus held by a child component of the editor.
    g.setColour (editor.hasKeyboardFocus (true) ? colour.brighter (0.1f) : colour);
    // Inset by half the stroke width, so the border is not clipped at the edges.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 8.0f, 1.0f);
}
