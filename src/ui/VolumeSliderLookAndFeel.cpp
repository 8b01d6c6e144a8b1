/*
 * Paints the horizontal style in layers, the thumb last so that it covers the end of the level,
 * and hands other styles to the base class.
 */
#include "ui/VolumeSliderLookAndFeel.h"

#include "ui/ColorProperties.h"

void VolumeSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // Centres the 4-pixel track: with y 0 and height 20 its top is at 8, and the 16-pixel thumb's
    // at 2.
    const auto trackTop = (float) y + (float) (height - 4) / 2.0f;

    g.setColour (juce::Colours::grey);
    g.fillRoundedRectangle ((float) x, trackTop, (float) width, 4.0f, 2.0f);

    g.setColour (ColorProperties::white);
    // sliderPos is a coordinate, not a length, so x is taken off to get the level's width.
    g.fillRoundedRectangle ((float) x, trackTop, sliderPos - (float) x, 4.0f, 2.0f);

    g.setColour (juce::Colours::white);
    g.fillEllipse (sliderPos - 8.0f, (float) y + (float) (height - 16) / 2.0f, 16.0f, 16.0f);
}
