#pragma once

#include "engine/QALogFeedback.h"
#include "ui/PopUpBase.h"
#include "ui/SearchBarLookAndFeel.h"
#include "ui/StarRatingComponent.h"

/** "Send log": a tester rates the composition with one to five stars and may describe the issue.
    "OK" (enabled only while a star is chosen) answers 1 and "Cancel" answers 0, once, through
    onClose; the host then reads getFeedback(). Shown modally in a FullscreenAlert. Message thread
    only.
*/
class SendLogPopUp : public PopUpBase
{
public:
    SendLogPopUp();
    ~SendLogPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The current rating and the comment trimmed at both ends; callable at any time. */
    QALogFeedback getFeedback() const;

private:
    void updateOkButton();
    void answer (int resultCode);

    juce::Label ratingLabel;
    juce::Label commentLabel;
    StarRatingComponent stars;
    juce::TextEditor commentEditor;
    SearchBarLookAndFeel editorLookAndFeel;
    juce::TextButton okButton;
    juce::TextButton cancelButton;
    bool hasAnswered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SendLogPopUp)
};
