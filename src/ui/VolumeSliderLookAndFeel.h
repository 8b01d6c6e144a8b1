#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a horizontal volume slider: a thin grey track, a white level up to the value and a round
    white thumb. Other slider styles keep the standard drawing.
*/
class VolumeSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VolumeSliderLookAndFeel() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumeSliderLookAndFeel)
};
