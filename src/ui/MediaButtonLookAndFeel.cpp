/*
 * Paints a selector button in two passes, first the plate with its chevron, then the caption. Both
 * passes measure from an interior 1 px inside the button's edges, so their offsets have to be
 * changed together to keep the caption clear of the chevron.
 */
#include "ui/MediaButtonLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/FramedPlate.h"

void MediaButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted, bool isDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    auto colour = ColorProperties::backgroundColor;

    // Pressed is tested first because a pressed button is usually highlighted too.
    if (isDown)
        colour = ColorProperties::itemColor.darker (0.1f);
    else if (isHighlighted)
        colour = ColorProperties::itemColor;

    FramedPlate::draw (g, width, height, colour);

    // px is the interior's right edge and py its middle: a 200 by 40 button gives 199 and 20, so
    // the chevron spans x = 183 to 187.
    const auto px = juce::jmax (width - 2.0f, 0.0f) + 1.0f;
    const auto py = juce::jmax (height - 2.0f, 0.0f) * 0.5f + 1.0f;
    juce::Path chevron;
    chevron.startNewSubPath (px - 16.0f, py - 4.0f);
    chevron.lineTo (px - 12.0f, py);
    chevron.lineTo (px - 16.0f, py + 4.0f);
    g.setColour (ColorProperties::titleTextColor);
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void MediaButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto innerWidth = juce::jmax ((float) button.getWidth() - 2.0f, 0.0f);
    const auto innerHeight = juce::jmax ((float) button.getHeight() - 2.0f, 0.0f);

    // 16 px stay free at the left of the plate and 32 px at its right, for the chevron.
    g.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    // At a width of 200 the text runs from x = 17 to 167. The scale of 1.0 forbids squeezing, so a
    // longer caption is shortened instead.
    g.setColour (juce::Colours::white);
    g.drawFittedText (button.getButtonText(), 17, 1, (int) (innerWidth - 48.0f), (int) innerHeight, juce::Justification::left, 1, 1.0f);
}
