#pragma once

#include "ui/PopUpBase.h"

#include <functional>
#include <memory>
#include <vector>

/**
    "Remove section ?": the card that asks before a section of the timeline is removed. "Yes,
    remove" and Return (with any modifier) confirm; "Cancel" cancels. Other keys go on to the
    call-out box, which closes on Escape without either, and to the application's commands.
    The card only reports; the host removes the section and closes the box.

    Shown in a call-out box, which owns it. Message thread only.
*/
class RemoveSectionPopUp : public PopUpBase
{
public:
    RemoveSectionPopUp();
    ~RemoveSectionPopUp() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    //==============================================================================
    /** Called by "Cancel"; may be empty. */
    std::function<void()> onCancel;
    /** Called by "Yes, remove" and Return. */
    std::function<void()> onConfirm;

    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::DrawableButton> removeButton;
    std::vector<int> rowHeights{ 52, 52 };

private:
    void confirm();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoveSectionPopUp)
};
