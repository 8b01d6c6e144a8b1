#pragma once

#include "ui/PopUpBase.h"

#include <memory>

/** The program's message dialog: a card with a title, a message and one, two or three buttons,
    each answering with a fixed result code through onClose (1 for the first, 0 for the second,
    2 for the third). Only the first click answers. Shown modally in a FullscreenAlert; the host
    chooses the type and every text. Message thread only.
*/
class AlertPopUp : public PopUpBase
{
public:
    enum class PopUpType
    {
        MessageBox,    ///< one button
        OkCancelBox,   ///< two buttons
        YesNoCancelBox ///< three buttons
    };

    /** Texts of buttons that the type does not make are not used. */
    AlertPopUp (PopUpType type, juce::String const& title, juce::String const& message, juce::String const& button1Text, juce::String const& button2Text, juce::String const& button3Text);
    ~AlertPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The dialog card: a deepBlue900 body with a one-pixel deepBlue500 rim, corners of 8. */
    static void drawCard (juce::Graphics&, float width, float height);

protected:
    void showMessageBoxAsync();
    void showOkCancelBox (juce::String const& button2Text);
    void showYesNoCancelBox (juce::String const& button2Text, juce::String const& button3Text);

    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::DrawableButton> firstButton;
    std::unique_ptr<juce::DrawableButton> thirdButton;
    std::unique_ptr<juce::TextButton> secondButton;

private:
    void answer (int resultCode);
    void addMessageAndButtons();

    juce::Font titleFont;
    juce::Font messageFont;
    bool hasAnswered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertPopUp)
};
