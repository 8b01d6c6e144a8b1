/*
 * Paints a speaker button in one of two styles. With a background, hover and press change the
 * colour of the disc and the icon keeps its own; without one, they recolour the icon instead.
 */
#include "ui/SpeakerButtonLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/ResourceIcon.h"

void SpeakerButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    if (hasBackground)
    {
        auto colour = ColorProperties::highlightedItemColor;

        if (isDown)
            colour = ColorProperties::itemColor;
        else if (isHighlighted)
            colour = ColorProperties::highlightedItemColor.brighter (0.22f);

        // Half the button's width (not the repainted region's), so a partial repaint keeps the circle.
        g.setColour (colour);
        // The radius makes a circle when the button is square: 32 by 32 gives a radius of 16.
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, (float) (button.getWidth() / 2));
    }

    auto icon = ResourceIcon::createDrawable (isMuted ? "speaker_muted_svg" : "speaker_svg");

    if (icon == nullptr)
        return;

    if (!hasBackground)
    {
        // The icon was parsed for this paint alone, so the recolouring does not carry over to the
        // next one.
        if (isDown)
            icon->replaceColour (juce::Colours::white, ColorProperties::grey);
        else if (isHighlighted)
            icon->replaceColour (juce::Colours::white, ColorProperties::deepBlue500.brighter (0.22f));
    }

    drawIcon (g, { 2.0f, 2.0f, juce::jmax (width - 4.0f, 0.0f), juce::jmax (height - 4.0f, 0.0f) }, *icon, 1.0f);
}
