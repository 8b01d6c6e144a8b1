/*
 * Builds and lays out a dialog card with one to three buttons and turns the first click into one
 * result. The constructor creates the optional buttons for its type and then wires whichever
 * exist, so a null pointer means the button isn't part of this dialog; resized relies on the same
 * test. The click handlers all go through answer, which lets one result out to onClose.
 */
#include "ui/AlertPopUp.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

#include <vector>

namespace
{
constexpr int spacing = 16;
constexpr int buttonHeight = 41;
} // namespace

AlertPopUp::AlertPopUp (PopUpType type, juce::String const& title, juce::String const& message, juce::String const& button1Text, juce::String const& button2Text, juce::String const& button3Text)
    : PopUpBase (title)
    , messageLabel (std::make_unique<juce::Label> (juce::String(), message))
    , firstButton (std::make_unique<juce::DrawableButton> (button1Text, juce::DrawableButton::ImageFitted))
    , titleFont (DesignProperties::getFont (DesignProperties::FontType::Title))
    , messageFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle))
{
    titleLabel->setFont (titleFont);
    titleLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setFont (messageFont);
    messageLabel->setJustificationType (juce::Justification::centred);

    switch (type)
    {
        case PopUpType::OkCancelBox:
            showOkCancelBox (button2Text);
            break;
        case PopUpType::YesNoCancelBox:
            showYesNoCancelBox (button2Text, button3Text);
            break;
        case PopUpType::MessageBox:
        default:
            showMessageBoxAsync();
            break;
    }
}

AlertPopUp::~AlertPopUp() = default;

void AlertPopUp::showMessageBoxAsync()
{
    addMessageAndButtons();
}

void AlertPopUp::showOkCancelBox (juce::String const& button2Text)
{
    secondButton = std::make_unique<juce::TextButton> (button2Text);
    addMessageAndButtons();
}

void AlertPopUp::showYesNoCancelBox (juce::String const& button2Text, juce::String const& button3Text)
{
    thirdButton = std::make_unique<juce::DrawableButton> (button3Text, juce::DrawableButton::ImageFitted);
    secondButton = std::make_unique<juce::TextButton> (button2Text);
    addMessageAndButtons();
}

// Must run after the optional buttons are made: one created later would be neither shown nor given
// its click handler.
void AlertPopUp::addMessageAndButtons()
{
    addAndMakeVisible (*messageLabel);
    addAndMakeVisible (*firstButton);
    firstButton->onClick = [this]
    { answer (1); };

    if (thirdButton != nullptr)
    {
        addAndMakeVisible (*thirdButton);
        thirdButton->onClick = [this]
        { answer (2); };
    }

    if (secondButton != nullptr)
    {
        addAndMakeVisible (*secondButton);
        secondButton->onClick = [this]
        { answer (0); };
    }
}

void AlertPopUp::answer (int resultCode)
{
    if (hasAnswered)
        return;

    // Set before the callback, so a click that arrives while onClose is still running is dropped
    // too.
    hasAnswered = true;

    if (onClose)
        onClose (resultCode);
}

void AlertPopUp::paint (juce::Graphics& g)
{
    drawCard (g, (float) getWidth(), (float) getHeight());
}

void AlertPopUp::drawCard (juce::Graphics& g, float width, float height)
{
    g.setColour (ColorProperties::deepBlue500);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);
    g.setColour (ColorProperties::deepBlue900);
    // The rim is what this smaller fill leaves of the first; the limits at 0 keep a card under 2
    // pixels from a negative size.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), 8.0f);
}

void AlertPopUp::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    std::vector<juce::Button*> buttons{ firstButton.get() };

    if (secondButton != nullptr)
        buttons.push_back (secondButton.get());

    if (thirdButton != nullptr)
        buttons.push_back (thirdButton.get());

    const auto count = (int) buttons.size();
    // A 400-pixel card with three buttons gives (400 - 16 - 48) / 3 = 112 for each; with one
    // button the limit of 200 applies.
    const auto buttonWidth = juce::jmin (200, (width - spacing - spacing * count) / count);

    titleLabel->setBounds (0, 0, width, height / 4);
    messageLabel->setBounds (spacing, titleLabel->getBottom() + 8, juce::jmax (width - 2 * spacing, 0), juce::jmax (height / 3 - spacing, 0));
    messageLabel->setMinimumHorizontalScale (1.0f);
    // Layout can run many times; a second pass finds no Windows line ends left and changes
    // nothing.
    messageLabel->setText (messageLabel->getText().replace ("\r\n", "\n"), juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);

    // The row holds one gap fewer than buttons, hence the added spacing: for 400 pixels and three
    // buttons of 112, (400 - 48 - 336 + 16) / 2 = 16, and the row ends at 384.
    auto x = (width - spacing * count - count * buttonWidth + spacing) / 2;

    for (auto* button : buttons)
    {
        button->setBounds (x, height - height / 4, buttonWidth, buttonHeight);
        x = button->getRight() + spacing;
    }
}
