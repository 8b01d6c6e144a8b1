/*
 * Checks the volume slider's drawing by painting it into a small image and probing single pixels
 * for colour or transparency.
 */
#include "ui/VolumeSliderLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

class VolumeSliderLookAndFeelTest : public GuiTest
{
protected:
    // The track runs from x 20 to 220 in a 240-pixel image, leaving room at both ends for the
    // thumb to overhang.
    juce::Image draw (float sliderPos)
    {
        return paintImage (240, 30, [&] (juce::Graphics& g)
            { lookAndFeel.drawLinearSlider (g, 20, 0, 200, 30, sliderPos, 20, 220, juce::Slider::LinearHorizontal, slider); });
    }

    VolumeSliderLookAndFeel lookAndFeel;
    juce::Slider slider{ juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
};

TEST_F (VolumeSliderLookAndFeelTest, LevelRunsFromTheTrackStartToTheThumb)
{
    const auto half = draw (120.0f);
    EXPECT_TRUE (pixelIs (half, 60, 15, ColorProperties::white)) << "level";
    EXPECT_TRUE (pixelIs (half, 180, 15, juce::Colours::grey)) << "track";
    EXPECT_TRUE (pixelIs (half, 120, 9, juce::Colours::white)) << "thumb above the track";
    EXPECT_EQ (half.getPixelAt (60, 9).getAlpha(), 0);
}

TEST_F (VolumeSliderLookAndFeelTest, AtTheMinimumThereIsNoLevelAndTheThumbOverhangs)
{
    const auto minimum = draw (20.0f);
    EXPECT_TRUE (pixelIs (minimum, 40, 15, juce::Colours::grey));
    // The track starts at 20 and the thumb reaches 8 further left, to 12, so 14 is painted and 10
    // is not.
    EXPECT_TRUE (pixelIs (minimum, 14, 15, juce::Colours::white)) << "thumb reaches 8 px before the track";
    EXPECT_EQ (minimum.getPixelAt (10, 15).getAlpha(), 0);
}
