/*
 * Combines a child label for the text with a chip painted behind it. setTag() stores the colour
 * and the preferred width, setSelected() picks the text and outline colours, and paint() draws
 * from the members both have set.
 */
#include "ui/TagLabel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/TagLabelWidth.h"

const juce::Font& TagLabel::tagFont()
{
    static const auto font = DesignProperties::getFont (DesignProperties::FontType::Body);
    return font;
}

TagLabel::TagLabel()
{
    label.setFont (tagFont());
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, ColorProperties::grey);
    addAndMakeVisible (label);
}

void TagLabel::setTag (juce::String text, juce::Colour colour)
{
    const auto shown = text.toUpperCase();
    label.setText (shown, juce::dontSendNotification);
    tagColour = colour;
    // Measured on the capitals, since those are drawn; the 20 covers the 8 pixels resized() leaves
    // on each side and 4 more.
    preferredWidth = TagLabelWidth::getInstance().getWidth (tagFont(), shown) + 20;
}

void TagLabel::setSelected (bool isSelected)
{
    const auto colour = isSelected ? ColorProperties::white : ColorProperties::grey;
    label.setColour (juce::Label::textColourId, colour);
    outlineColour = colour;
    repaint();
    selected = isSelected;
}

void TagLabel::paint (juce::Graphics& g)
{
    // The inset leaves room for the outline, half of whose 1.5 pixels falls outside the chip's
    // edge.
    const juce::Rectangle<float> chip (2.0f, 2.0f, (float) juce::jmax (getWidth() - 4, 0), (float) juce::jmax (getHeight() - 4, 0));

    g.setColour (selected ? tagColour : tagColour.darker (0.4f));
    g.fillRoundedRectangle (chip, 12.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (chip, 12.0f, 1.5f);
}

void TagLabel::resized()
{
    label.setBounds (8, 2, juce::jmax (getWidth() - 16, 0), juce::jmax (getHeight() - 4, 0));
}
