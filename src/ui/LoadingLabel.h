#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label whose text is drawn centred, followed by three dots that fill in one by one (two
    paints per step, at least one paint every 100 ms). The words stay still while the dots grow
    to their right. The owner sets text, font and colour as on any label, and animateDots.
    Message thread only.
*/
class LoadingLabel : public juce::Label, private juce::Timer
{
public:
    LoadingLabel();
    ~LoadingLabel() override;

    void paint (juce::Graphics&) override;

    /** The text followed by its three dot places for the paint count; the text alone when not
        animated, nothing when the text is empty.
    */
    static juce::String withDots (const juce::String& text, juce::int64 paintCount, bool animate);

    bool animateDots = true;

private:
    void timerCallback() override;

    juce::int64 paintCount = 0;
    float textWidth = 0.0f;
    juce::String cachedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadingLabel)
};
