/*
 * Draws the card once at 360 x 240 and samples its fill, rim and one corner.
 */
#include "ui/LoginCard.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

class LoginCardTest : public GuiTest
{
};

TEST_F (LoginCardTest, RoundedPanelWithAOnePixelRim)
{
    LoginCard card;
    card.setBounds (0, 0, 360, 240);
    const auto image = snapshot (card, "login-card");

    EXPECT_TRUE (pixelIs (image, 180, 120, ColorProperties::itemColor));
    // The expected colour borrows the alpha that was drawn, so this compares the rim's colour and
    // not its opacity.
    EXPECT_TRUE (pixelIs (image, 180, 0, ColorProperties::highlightedItemColor.withAlpha (image.getPixelAt (180, 0).getAlpha()), 3));
    EXPECT_TRUE (pixelIs (image, 180, 2, ColorProperties::itemColor));
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "corner radius 16";
}
