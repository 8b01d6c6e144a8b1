#pragma once

#include "history/StatusRadioButton.h"
#include "ui/PopUpBase.h"
#include "ui/SearchBarLookAndFeel.h"

#include <functional>

/** "Snapshot": the form in which the user names the snapshot being taken and gives it a status
    colour, under a title band with a running clock. It has no cancel: the host stores the
    snapshot whenever the dialog is destroyed, so the dialog only reports each change of name and
    colour, and "OK" or Return in the name field close the call-out box around it.

    Shown in a call-out box, which owns it. Message thread only.
*/
class SnapshotPopUp : public PopUpBase,
                      public juce::Timer
{
public:
    /** @param clock  the wall clock the title band shows (the system's by default). */
    explicit SnapshotPopUp (std::function<juce::Time()> clock = juce::Time::getCurrentTime);
    ~SnapshotPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows the clock's time; runs every millisecond while the dialog lives. */
    void timerCallback() override;

    /** The time of day as the title band shows it: 12-hour clock, seconds, "am" or "pm" (3:07:09pm). */
    static juce::String formatClock (juce::Time time);

    /** The name as typed so far, untrimmed. */
    juce::String getNameText() const;

    /** The colour of the chosen status. */
    juce::Colour getStatusColour() const;

    /** Filled by the host before the dialog is shown. */
    std::function<void (const juce::String&)> onNameChange;
    std::function<void (const juce::Colour&)> onColourChange;

    static constexpr int titleHeight = 50;
    static constexpr int spacing = 16;

private:
    void reportName();
    void confirm();

    std::function<juce::Time()> clock;
    juce::Label clockLabel;
    juce::Label statusLabel;
    juce::Label nameLabel;
    StatusRadioButton statusChoice;
    juce::TextEditor nameField;
    SearchBarLookAndFeel nameFieldLookAndFeel;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotPopUp)
};
