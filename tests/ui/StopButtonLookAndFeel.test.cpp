/*
 * Checks the stop button's painting in its four combinations of highlighted and down. Each case
 * draws the button into an image and samples the frame, the plate and the white square in the
 * middle.
 */
#include "ui/StopButtonLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "ButtonLookAndFeelTestSupport.h"

using namespace GuiTestSupport;

class StopButtonLookAndFeelTest : public GuiTest
{
};

TEST_F (StopButtonLookAndFeelTest, FramedPlateWithACentredWhiteSquare)
{
    const ButtonStateCase cases[] = {
        { "normal", false, false, ColorProperties::itemColor },
        { "highlighted", true, false, ColorProperties::highlightedItemColor },
        { "down", false, true, ColorProperties::itemDownColor },
        { "down and highlighted", true, true, ColorProperties::itemDownColor },
    };

    StopButtonLookAndFeel lookAndFeel;
    juce::DrawableButton button ("stop", juce::DrawableButton::ImageFitted);

    for (const auto& c : cases)
    {
        // At 48 x 40 a centred 12 x 12 square covers (18, 14) to (30, 26). So (19, 15) is just
        // inside its corner, and (24, 12) is plate above it.
        const auto image = drawDrawableButton (lookAndFeel, button, c.highlighted, c.down, 48, 40);
        EXPECT_TRUE (pixelIs (image, 24, 0, ColorProperties::highlightedItemColor)) << c.name << ": frame";
        EXPECT_TRUE (pixelIs (image, 6, 20, c.expected)) << c.name;
        EXPECT_TRUE (pixelIs (image, 24, 20, ColorProperties::white)) << c.name;
        EXPECT_TRUE (pixelIs (image, 19, 15, ColorProperties::white)) << c.name << ": square from (18, 14)";
        EXPECT_TRUE (pixelIs (image, 24, 12, c.expected)) << c.name << ": 12 high";
    }
}
