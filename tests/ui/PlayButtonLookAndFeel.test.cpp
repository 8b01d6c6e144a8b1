#include "ui/PlayButtonLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "ButtonLookAndFeelTestSupport.h"

using namespace GuiTestSupport;

class PlayButtonLookAndFeelTest : public GuiTest
{
};

TEST_F (PlayButtonLookAndFeelTest, ShowsTriangleWhenStoppedAndBarsWhilePlaying)
{
    PlayButtonLookAndFeel lookAndFeel;
    juce::DrawableButton button ("play", juce::DrawableButton::ImageFitted);

    // Icons are centred by their drawn shape: the triangle covers the centre, the bars leave
    // it free; the right bar reaches (23, 15), where the triangle has narrowed to its tip.
    struct Case
    {
        bool playing;
        juce::Colour centre, rightBar;
    };

    const Case cases[] = {
        { false, ColorProperties::white, ColorProperties::itemColor },
        { true, ColorProperties::itemColor, ColorProperties::white },
    };

    for (const auto& c : cases)
    {
        lookAndFeel.isPlaying = c.playing;
        const auto image = drawDrawableButton (lookAndFeel, button, false, false);
        EXPECT_TRUE (pixelIs (image, 20, 20, c.centre)) << c.playing;
        EXPECT_TRUE (pixelIs (image, 23, 15, c.rightBar)) << c.playing;
        EXPECT_TRUE (pixelIs (image, 20, 0, ColorProperties::highlightedItemColor)) << "framed plate";
    }

    const auto down = drawDrawableButton (lookAndFeel, button, true, true);
    EXPECT_TRUE (pixelIs (down, 4, 20, ColorProperties::itemDownColor));
}
