/*
 * Checks that the look-and-feel stretches a horizontal slider's value range over the component's
 * full width and gives its text box empty bounds.
 */
#include "ui/TimelineSliderLookAndFeel.h"

#include "GuiTestSupport.h"

class TimelineSliderLookAndFeelTest : public GuiTestSupport::GuiTest
{
};

TEST_F (TimelineSliderLookAndFeelTest, ValuesMapOntoTheWholeWidth)
{
    TimelineSliderLookAndFeel lookAndFeel;
    // The slider asks for a text box on the left, so the checks below show the look-and-feel
    // overriding that.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft);
    slider.setRange (0.0, 120.0);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setBounds (0, 0, 800, 30);

    EXPECT_FLOAT_EQ (slider.getPositionOfValue (0.0), 0.0f);
    EXPECT_FLOAT_EQ (slider.getPositionOfValue (60.0), 400.0f);
    EXPECT_FLOAT_EQ (slider.getPositionOfValue (120.0), 800.0f);
    EXPECT_TRUE (lookAndFeel.getSliderLayout (slider).textBoxBounds.isEmpty());

    slider.setLookAndFeel (nullptr);
}
