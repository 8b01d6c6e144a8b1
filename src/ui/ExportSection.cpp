/*
 * Shows one export choice as a row with an icon, a title, a file type and a download button. The
 * whole row acts as one target: a press on it runs the button's onClick, so the owner sets just
 * that callback. Row and button each report their hover state, and updateBackground() merges the
 * two into the colour that paint() fills.
 */
#include "ui/ExportSection.h"

#include "ui/ColorProperties.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

ExportSection::CustomDrawableButton::CustomDrawableButton (ExportSection& ownerRow)
    : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageOnButtonBackground)
    , owner (ownerRow)
{
}

void ExportSection::CustomDrawableButton::mouseEnter (const juce::MouseEvent& event)
{
    // The base call keeps the button's own hover drawing working; the row is told separately
    // because it gets a mouseExit when the pointer moves onto this child.
    juce::DrawableButton::mouseEnter (event);
    owner.setButtonHovered (true);
}

void ExportSection::CustomDrawableButton::mouseExit (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseExit (event);
    owner.setButtonHovered (false);
}

//==============================================================================
ExportSection::ExportSection (const juce::String& title, const juce::String& extension)
    : button (std::make_unique<CustomDrawableButton> (*this))
    , backgroundColour (ColorProperties::deepBlue700)
{
    titleLabel.setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    titleLabel.setColour (juce::Label::textColourId, ColorProperties::white);
    titleLabel.setJustificationType (juce::Justification::left);
    // Lets the mouse through to the row, so hovering or pressing the text counts as the row
    // itself.
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setText (title, juce::dontSendNotification);

    extensionLabel.setFont (DesignProperties::getFont (DesignProperties::FontType::Body));
    extensionLabel.setColour (juce::Label::textColourId, ColorProperties::grey);
    extensionLabel.setJustificationType (juce::Justification::left);
    extensionLabel.setInterceptsMouseClicks (false, false);
    extensionLabel.setText (extension, juce::dontSendNotification);

    juce::DrawableImage download;
    download.setImage (ResourceIcon::getImage ("download_png"));
    // The button keeps its own copies of the images, so a local drawable is enough.
    button->setImages (&download);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (extensionLabel);
    addAndMakeVisible (*button);
}

ExportSection::~ExportSection() = default;

void ExportSection::mouseEnter (const juce::MouseEvent&)
{
    rowHovered = true;
    updateBackground();
}

void ExportSection::mouseExit (const juce::MouseEvent&)
{
    rowHovered = false;
    updateBackground();
}

// Acts on press, not on release, and calls the callback directly without changing the button's
// state. With no callback set, nothing happens.
void ExportSection::mouseDown (const juce::MouseEvent&)
{
    if (button->onClick)
        button->onClick();
}

void ExportSection::setButtonHovered (bool hovered)
{
    buttonHovered = hovered;
    updateBackground();
}

void ExportSection::updateBackground()
{
    // Two flags are needed because moving between row and button sends one exit and one enter;
    // with a single flag, an exit arriving last would clear the highlight.
    backgroundColour = rowHovered || buttonHovered ? ColorProperties::deepBlue900 : ColorProperties::deepBlue700;
    repaint();
}

void ExportSection::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (ColorProperties::white);

    if (icon == nullptr)
        return;

    // The inset applies to every side, so the icon gets 60% of iconSize in width. drawIcon()
    // centres it there and never enlarges it.
    const auto area = juce::Rectangle<float> (4.0f, 0.0f, (float) iconSize, (float) getHeight()).reduced (0.2f * (float) iconSize);
    CustomLookAndFeel::drawIcon (g, area, *icon, 1.0f);
}

void ExportSection::resized()
{
    const auto height = getHeight();
    // The 10% reserve keeps the label from shortening its text: 100 px of text gets 110 px. The
    // width is taken only here, so a later title change needs another layout.
    const auto titleWidth = (int) (titleLabel.getFont().getStringWidthFloat (titleLabel.getText()) * 1.1f);

    titleLabel.setBounds (iconSize + 4, 0, titleWidth, height);
    extensionLabel.setBounds (titleLabel.getRight() + 4, 0, 100, height);
    // Half the spare height serves as the margin both above and to the right. If buttonSize were
    // 30, a 300 by 70 row would put the button at x = 250, y = 20.
    button->setBounds ((int) ((float) (getWidth() - buttonSize) - (float) (height - buttonSize) * 0.5f), (int) ((float) (height - buttonSize) * 0.5f), buttonSize, buttonSize);
}
