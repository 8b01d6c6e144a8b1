/*
 * Paints the plate in the colour for the button's hover and press state, then the symbol for the
 * current isPlaying on top; without the icon resource the plate stays bare.
 */
#include "ui/PlayButtonLookAndFeel.h"

#include "ui/FramedPlate.h"
#include "ui/ResourceIcon.h"

void PlayButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    FramedPlate::draw (g, bounds.getWidth(), bounds.getHeight(), FramedPlate::getStateColour (isHighlighted, isDown));

    if (auto icon = ResourceIcon::createDrawable (isPlaying ? "pause_svg" : "play_svg"))
        drawIcon (g, bounds, *icon, 1.0f);
}
