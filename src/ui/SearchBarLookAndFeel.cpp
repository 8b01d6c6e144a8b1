/*
 * Paints a text field's rounded background and, in the outline step, its border and optional icon.
 * The icon is fetched once at construction, so painting needs no resource lookup.
 */
#include "ui/SearchBarLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/ResourceIcon.h"

SearchBarLookAndFeel::SearchBarLookAndFeel()
    : icon (ResourceIcon::getImage ("search_png"))
{
}

void SearchBarLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (ColorProperties::deepBlue900);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 20.0f);
}

void SearchBarLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (ColorProperties::deepBlue500);
    // The stroke is centred on its path, so the half-pixel inset keeps it inside the field.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize, 1.0f);

    if (showIcon)
    {
        const auto side = (float) height * 0.5f;
        // At height 40 the icon is 20 pixels square, placed at (10, 10).
        g.drawImage (icon, (int) (side * 0.5f), (int) (((float) height - side) * 0.5f), (int) side, (int) side, 0, 0, icon.getWidth(), icon.getHeight());
    }
}
