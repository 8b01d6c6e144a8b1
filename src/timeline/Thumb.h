#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The play-head marker: a pointed head 14 pixels high and a 2-pixel line down the whole height.
    Its shape is rebuilt only when it is resized. Lets the mouse through. */
class Thumb : public juce::Component
{
public:
    Thumb();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Where the head's sides end, as a fraction of its 14-pixel height. */
    float shoulderRatio = 0.7f;
    juce::Path shape;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Thumb)
};
