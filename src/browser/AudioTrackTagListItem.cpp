/*
 * Puts a check box and a label on a row and passes clicks to the model. A click on the box arrives
 * in buttonClicked and one elsewhere in mouseUp, so each changes the flag once. setRow reloads
 * text and tick from the model whenever the row is reused.
 */
#include "browser/AudioTrackTagListItem.h"

#include "browser/AudioTrackTagListBoxModel.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

AudioTrackTagListItem::AudioTrackTagListItem (AudioTrackTagListBoxModel& model, int rowNumber)
    : owner (&model)
    , label (std::make_unique<juce::Label>())
    , checkBox (std::make_unique<juce::ToggleButton>())
{
    addAndMakeVisible (*label);
    addAndMakeVisible (*checkBox);

    label->setJustificationType (juce::Justification::left);
    label->setColour (juce::Label::textColourId, ColorProperties::white);
    label->setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    // The label ignores the mouse so that clicks on the text reach the row's mouseUp.
    label->setInterceptsMouseClicks (false, false);

    setInterceptsMouseClicks (true, true);
    checkBox->addListener (this);
    checkBox->setWantsKeyboardFocus (false);
    checkBox->setLookAndFeel (&checkBoxLookAndFeel);

    setRow (rowNumber);
}

AudioTrackTagListItem::~AudioTrackTagListItem()
{
    checkBox->removeListener (this);
    // The look-and-feel is declared after the check box and so destroyed before it.
    checkBox->setLookAndFeel (nullptr);
}

void AudioTrackTagListItem::setRow (int newRow)
{
    row = newRow;
    const auto hasText = juce::isPositiveAndBelow (row, owner->items.size());
    const auto hasFlag = juce::isPositiveAndBelow (row, (int) owner->tickFlags.size());

    label->setText (hasText ? owner->items[row] : juce::String(), juce::dontSendNotification);
    // No notification is sent, since showing a stored tick must not write it back through
    // buttonClicked.
    checkBox->setToggleState (hasFlag && owner->tickFlags[(size_t) row], juce::dontSendNotification);
    repaint();
}

void AudioTrackTagListItem::mouseUp (const juce::MouseEvent&)
{
    if (!juce::isPositiveAndBelow (row, (int) owner->tickFlags.size()))
        return;

    owner->toggle (row);
    checkBox->setToggleState (owner->tickFlags[(size_t) row], juce::dontSendNotification);
}

void AudioTrackTagListItem::resized()
{
    const auto height = (float) getHeight();
    // In a row 44 high the side is 24.4, so the box is 24 pixels wide at y 10 and the label starts
    // at 12 + 24 + 12 = 48.
    const auto side = height / 1.8f;

    checkBox->setBounds (12, (int) ((height - side) * 0.5f + 1.0f), (int) side, (int) side);
    label->setBounds (checkBox->getRight() + 12, 0, (int) ((float) getWidth() - side), getHeight());
}

void AudioTrackTagListItem::buttonClicked (juce::Button* button)
{
    // The box has already flipped when this runs, so its state is copied, not inverted.
    if (button == checkBox.get())
        owner->setTicked (row, checkBox->getToggleState());
}
