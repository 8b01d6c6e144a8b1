/*
 * Checks a speaker button that is drawn either on a round plate or as a bare icon. Tests set the
 * look-and-feel's public flags, draw the button for a given highlighted and down state, and sample
 * pixels of the plate, the speaker's body and the cross. With a plate the state colours the plate;
 * without one it colours the icon.
 */
#include "ui/SpeakerButtonLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "ButtonLookAndFeelTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class SpeakerButtonLookAndFeelTest : public GuiTest
{
protected:
    SpeakerButtonLookAndFeel lookAndFeel;
    juce::DrawableButton button{ "volume", juce::DrawableButton::ImageFitted };
};

// In a 40 x 40 button the 20 x 20 icon sits at (10, 10): the speaker's body covers (14, 20),
// the cross of the muted speaker (25, 20), where the plain speaker has a gap between its waves.
constexpr int bodyX = 14, crossX = 25, iconY = 20;
} // namespace

TEST_F (SpeakerButtonLookAndFeelTest, RoundPlateFollowsTheStateAndKeepsTheIconWhite)
{
    // When both flags are set, down wins over highlighted.
    const ButtonStateCase cases[] = {
        { "normal", false, false, ColorProperties::highlightedItemColor },
        { "highlighted", true, false, juce::Colour (0xff4d4f66) },
        { "down", false, true, ColorProperties::itemColor },
        { "down and highlighted", true, true, ColorProperties::itemColor },
    };

    for (const auto& c : cases)
    {
        const auto image = drawDrawableButton (lookAndFeel, button, c.highlighted, c.down);
        // (20, 4) is on the plate but above the icon, which starts at y = 10. The corner (2, 2) is
        // about 25 from the centre, outside the radius of 20.
        EXPECT_TRUE (pixelIs (image, 20, 4, c.expected)) << c.name;
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << c.name << ": the plate is a circle";
        EXPECT_TRUE (pixelIs (image, bodyX, iconY, ColorProperties::white)) << c.name;
    }
}

TEST_F (SpeakerButtonLookAndFeelTest, BareIconIsRecolouredByTheState)
{
    // The plate is on by default, as the test above relies on, so it has to be switched off before
    // drawing.
    lookAndFeel.hasBackground = false;

    const ButtonStateCase cases[] = {
        { "normal", false, false, ColorProperties::white },
        { "highlighted", true, false, juce::Colour (0xff4d4f66) },
        { "down", false, true, ColorProperties::grey },
        { "down and highlighted", true, true, ColorProperties::grey },
    };

    for (const auto& c : cases)
    {
        const auto image = drawDrawableButton (lookAndFeel, button, c.highlighted, c.down);
        EXPECT_TRUE (pixelIs (image, bodyX, iconY, c.expected)) << c.name;
        EXPECT_EQ (image.getPixelAt (20, 4).getAlpha(), 0) << c.name << ": no plate";
    }
}

TEST_F (SpeakerButtonLookAndFeelTest, MutedShowsTheCross)
{
    lookAndFeel.hasBackground = false;

    for (const auto muted : { false, true })
    {
        lookAndFeel.isMuted = muted;
        const auto image = drawDrawableButton (lookAndFeel, button, false, false);
        // The sampled point is empty for the plain speaker and covered by the cross for the muted
        // one, so its opacity must equal the flag.
        EXPECT_EQ (image.getPixelAt (crossX, iconY).getAlpha() > 200, muted) << muted;
    }
}

// The plate's radius comes from the button, so repainting a part of it keeps the circle.
TEST_F (SpeakerButtonLookAndFeelTest, PartialRepaintKeepsTheCircle)
{
    // This test paints without the drawing helper, so it has to size the button itself.
    button.setBounds (0, 0, 40, 40);
    const auto image = paintImage (40, 40, [&] (juce::Graphics& g)
        {
        // Only the left half may be painted. A radius taken from this 20 pixel wide clip would be
        // 10, and the pixel (3, 3) would then be filled; with the button's own radius of 20 it
        // stays empty.
        g.reduceClipRegion (0, 0, 20, 40);
        lookAndFeel.drawDrawableButton (g, button, false, false); });

    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0);
    EXPECT_TRUE (pixelIs (image, 3, 20, ColorProperties::highlightedItemColor));
}
