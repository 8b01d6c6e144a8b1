/*
 * Reduces a text button to its caption, with the pointer state shown by the text colour alone.
 */
#include "ui/LabelOnlyButtonLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

// Left empty on purpose: the inherited method would paint a plate behind the text.
void LabelOnlyButtonLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

juce::Font LabelOnlyButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return DesignProperties::getFont (DesignProperties::FontType::Control);
}

// The pressed state is ignored, and text too long for one line may wrap onto a second.
void LabelOnlyButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (isHighlighted ? ColorProperties::white : ColorProperties::white.darker (0.7f));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 2, 0.0f);
}
