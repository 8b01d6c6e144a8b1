#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded panel behind the log-in fields of the login page. */
class LoginCard : public juce::Component
{
public:
    LoginCard() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginCard)
};
