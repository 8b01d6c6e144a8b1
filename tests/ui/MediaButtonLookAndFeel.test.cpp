/*
 * Paints a button's background and text into an image without showing the button, then samples
 * single pixels for the plate and small areas for text and chevron. The highlighted and down flags
 * are passed in directly, so no mouse is involved.
 */
#include "ui/MediaButtonLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "ButtonLookAndFeelTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class MediaButtonLookAndFeelTest : public GuiTest
{
protected:
    // Background first, then text, on the same image, since the text has to lie on top. The red is
    // only an argument; the expected plates come from the state.
    juce::Image draw (juce::TextButton& button, bool highlighted, bool down, int width, int height = 40)
    {
        button.setBounds (0, 0, width, height);
        return paintImage (width, height, [&] (juce::Graphics& g)
            {
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
            lookAndFeel.drawButtonText (g, button, highlighted, down); });
    }

    MediaButtonLookAndFeel lookAndFeel;
};
} // namespace

TEST_F (MediaButtonLookAndFeelTest, FramedPlateFollowsTheStateDownFirst)
{
    const ButtonStateCase cases[] = {
        { "normal", false, false, ColorProperties::backgroundColor },
        { "highlighted", true, false, ColorProperties::itemColor },
        { "down", false, true, juce::Colour (0xff141523) },
        { "down and highlighted", true, true, juce::Colour (0xff141523) },
    };

    juce::TextButton button ("Sound Universe");

    for (const auto& c : cases)
    {
        const auto image = draw (button, c.highlighted, c.down, 240);
        EXPECT_TRUE (pixelIs (image, 120, 0, ColorProperties::highlightedItemColor)) << c.name << ": frame";
        // Both points avoid the frame and the text, which starts at x 17.
        EXPECT_TRUE (pixelIs (image, 8, 20, c.expected)) << c.name;
        EXPECT_TRUE (pixelIs (image, 120, 3, c.expected)) << c.name;
    }
}

TEST_F (MediaButtonLookAndFeelTest, TextStaysLeftOfTheChevronAndNarrowButtonsKeepOnlyTheChevron)
{
    juce::TextButton button ("Sound Universe");

    const auto wide = draw (button, false, false, 240);
    EXPECT_GT (brightestChannelIn (wide, { 17, 10, 40, 20 }), 200) << "text from x 17";
    EXPECT_LT (brightestChannelIn (wide, { 2, 8, 14, 24 }), 40) << "16 px free at the left";
    EXPECT_GT (brightestChannelIn (wide, { 221, 15, 7, 10 }), 100) << "chevron 12 to 16 px from the right";

    // The chevron keeps its distance from the right edge: its area starts at 240 - 19 = 221 on the
    // wide button and at 40 - 19 = 21 here.
    const auto narrow = draw (button, false, false, 40);
    EXPECT_LT (brightestChannelIn (narrow, { 2, 8, 18, 24 }), 40) << "no room for text";
    EXPECT_GT (brightestChannelIn (narrow, { 21, 15, 7, 10 }), 100) << "chevron still drawn";
}
