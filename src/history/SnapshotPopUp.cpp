/*
 * Builds the snapshot form and keeps its host informed while the user edits it. Name edits and
 * newly chosen colours go out through two callbacks, either of which may be unset. Return and OK
 * share one path that reports the name and then closes the box, while a timer refreshes the clock
 * label independently of the form.
 */
#include "history/SnapshotPopUp.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
void styleFormLabel (juce::Label& label)
{
    label.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    label.setJustificationType (juce::Justification::topLeft);
    label.setColour (juce::Label::textColourId, ColorProperties::white);
}
} // namespace

SnapshotPopUp::SnapshotPopUp (std::function<juce::Time()> clockToShow)
    : PopUpBase ("Snapshot")
    , clock (std::move (clockToShow))
    , statusLabel (juce::String(), "Choose a Status :")
    , nameLabel (juce::String(), "Name :")
    , okButton ("OK")
{
    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    titleLabel->setColour (juce::Label::textColourId, ColorProperties::white);
    styleFormLabel (clockLabel);
    styleFormLabel (statusLabel);
    styleFormLabel (nameLabel);
    // Level with the title in the band above the form, clear of the card's top edge.
    clockLabel.setJustificationType (juce::Justification::centredLeft);

    nameFieldLookAndFeel.showIcon = false;
    nameFieldLookAndFeel.cornerSize = 8.0f;
    nameField.setLookAndFeel (&nameFieldLookAndFeel);
    nameField.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    nameField.setColour (juce::TextEditor::textColourId, ColorProperties::white);
    nameField.setJustification (juce::Justification::centredLeft);
    nameField.setIndents (8, 0);

    addAndMakeVisible (statusLabel);
    addAndMakeVisible (statusChoice);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (clockLabel);
    addAndMakeVisible (nameField);
    addAndMakeVisible (okButton);

    nameField.onTextChange = [this]
    { reportName(); };
    nameField.onReturnKey = [this]
    { confirm(); };
    okButton.onClick = [this]
    { confirm(); };
    statusChoice.onStatusChange = [this] (int, juce::Colour colour)
    {
        if (onColourChange)
            onColourChange (colour);
    };

    // The clock label has no text until the first tick, which runs once the message loop gets
    // control.
    startTimer (1);
}

SnapshotPopUp::~SnapshotPopUp()
{
    // The look-and-feel is declared after the field, so it is destroyed first; clearing the
    // pointer here keeps the field from referring to a dead object.
    nameField.setLookAndFeel (nullptr);
}

juce::String SnapshotPopUp::formatClock (juce::Time time)
{
    return time.toString (false, true, true, false);
}

juce::String SnapshotPopUp::getNameText() const
{
    return nameField.getText();
}

juce::Colour SnapshotPopUp::getStatusColour() const
{
    return statusChoice.statusColours[(size_t) statusChoice.selectedStatus];
}

void SnapshotPopUp::timerCallback()
{
    clockLabel.setText (formatClock (clock()), juce::dontSendNotification);
}

void SnapshotPopUp::reportName()
{
    if (onNameChange)
        onNameChange (nameField.getText());
}

void SnapshotPopUp::confirm()
{
    // TextEditor posts its change notification as a message, so the last edit may still be
    // unreported here; sending the name before closing makes sure the host has it.
    reportName();
    closeEnclosingCallOutBox();
}

void SnapshotPopUp::paint (juce::Graphics& g)
{
    g.fillAll (ColorProperties::deepBlue700);
    g.setColour (ColorProperties::deepBlue500);
    // The frame starts 6 pixels outside the left and top edges and ends 6 beyond the right, so
    // clipping leaves only its bottom side, the 2 pixels above y = 50, as a rule under the title.
    g.drawRect (-6, -6, getWidth() + 12, titleHeight + 6, 2);
}

void SnapshotPopUp::resized()
{
    const auto width = getWidth();
    const auto rowHeight = titleHeight / 2;

    titleLabel->setBounds (0, 0, width, titleHeight);
    clockLabel.setBounds (2 * width / 3, titleLabel->getY(), width, titleHeight);

    statusLabel.setBounds (0, titleHeight + spacing, width / 3, rowHeight);
    // For a width of 300 the label ends at 100 and the dots' row runs from 116 to 284, one spacing
    // short of the edge.
    statusChoice.setBounds (statusLabel.getRight() + spacing, statusLabel.getY(), width - (statusLabel.getRight() + 2 * spacing), rowHeight);

    nameLabel.setBounds (0, statusLabel.getBottom() + spacing, width / 6, rowHeight);
    // For a width of 300 the field runs from 50 to 245 and the button from 253 to 287.
    nameField.setBounds (nameLabel.getRight(), nameLabel.getY(), (width - (spacing + nameLabel.getRight())) * 5 / 6, rowHeight);
    okButton.setBounds (nameField.getRight() + spacing / 2, nameLabel.getY(), width / 6 - spacing, rowHeight);
}
