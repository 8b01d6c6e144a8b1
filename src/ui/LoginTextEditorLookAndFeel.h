#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the log-in fields: a dark rounded field whose outline turns lighter while the field
    has the keyboard focus.
*/
class LoginTextEditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LoginTextEditorLookAndFeel() = default;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginTextEditorLookAndFeel)
};
