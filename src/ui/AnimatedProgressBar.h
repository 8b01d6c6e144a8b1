#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rounded progress bar over a value its host owns and writes (0 to 1): an accent-coloured
    fill crossed by light stripes that drift while the bar is visible, and the percentage in
    its middle. Message thread only.
*/
class AnimatedProgressBar : public juce::ProgressBar
{
public:
    /** The host keeps progress alive as long as the bar. */
    explicit AnimatedProgressBar (double& progress);
    ~AnimatedProgressBar() override;

    void paint (juce::Graphics&) override;

    /** Moves the stripes one pixel and repaints; the base runs it every 30 ms while visible. */
    void timerCallback() override;

    /** The text shown for the value: the whole percentage, truncated, and "%". */
    static juce::String percentageText (double value);

private:
    double* progress;
    int frame = 0;
    int stripePeriod = 110;
    int stripeWidth = 50;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedProgressBar)
};
