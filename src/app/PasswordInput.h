#pragma once

#include "ui/LoginTextEditorLookAndFeel.h"

#include <memory>

/** The password field of the login page: a one-line editor that shows bullets in place of the
    text, with an eye button at its right end that shows or hides the password. The eye and its
    tooltip tell what a click will do.

    The owner reads and fills `textEditor` directly and may listen to it. Message thread only.
*/
class PasswordInput : public juce::Component
{
public:
    PasswordInput();
    ~PasswordInput() override;

    void resized() override;

    /** Redraws the eye and its tooltip for the current state. */
    void updateIcon();

    juce::TextEditor textEditor;
    juce::DrawableButton eyeButton;

private:
    void toggle();

    std::unique_ptr<juce::Drawable> eyeIcon;
    bool isPasswordShown = false;
    LoginTextEditorLookAndFeel textEditorLookAndFeel;
    juce::LookAndFeel_V4 eyeButtonLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasswordInput)
};
