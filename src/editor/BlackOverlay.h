#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Darkens the editing page behind the Sound Universe browser. */
class BlackOverlay : public juce::Component
{
public:
    BlackOverlay() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlackOverlay)
};
