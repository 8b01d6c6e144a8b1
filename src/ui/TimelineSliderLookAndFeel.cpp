/*
 * Gives the slider its whole local bounds and leaves the text box's empty.
 */
#include "ui/TimelineSliderLookAndFeel.h"

juce::Slider::SliderLayout TimelineSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}
