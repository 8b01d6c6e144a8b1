/*
 * Draws one DrawableButton through the look-and-feel for each mix of highlighted and down, then
 * compares single pixels with the plate colour expected for that state.
 */
#include "ui/IconButtonLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "ButtonLookAndFeelTestSupport.h"

using namespace GuiTestSupport;

class IconButtonLookAndFeelTest : public GuiTest
{
};

TEST_F (IconButtonLookAndFeelTest, PlateFollowsTheStateDownFirst)
{
    const ButtonStateCase cases[] = {
        { "normal", false, false, ColorProperties::itemColor },
        { "highlighted", true, false, ColorProperties::highlightedItemColor },
        { "down", false, true, ColorProperties::itemDownColor },
        { "down and highlighted", true, true, ColorProperties::itemDownColor },
    };

    IconButtonLookAndFeel lookAndFeel;
    juce::DrawableButton button ("camera", juce::DrawableButton::ImageFitted);

    for (const auto& c : cases)
    {
        // On the 60 by 60 image, (10, 30) is a plate point left of the centre, while the corner
        // (0, 0) must stay fully transparent.
        const auto image = drawDrawableButton (lookAndFeel, button, c.highlighted, c.down, 60, 60);
        EXPECT_TRUE (pixelIs (image, 10, 30, c.expected)) << c.name;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.name;
    }
}
