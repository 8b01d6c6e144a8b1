#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the timeline slider its layout: values map onto the whole width, with no thumb indent
    and no text box. The timeline paints itself; this draws nothing.
*/
class TimelineSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TimelineSliderLookAndFeel() = default;

    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimelineSliderLookAndFeel)
};
