/*
 * Calls the menu drawing methods directly on an image, without opening a menu, and samples the
 * result. Items are built by makeItem and painted by drawItem on a transparent ground, so an alpha
 * of 0 proves that nothing was drawn at a point. Where the brightness of text or a chevron counts,
 * the image is first flattened on black, which turns partly covered edge pixels into darker ones.
 */
#include "ui/MenuBarLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class MenuBarLookAndFeelTest : public GuiTest
{
protected:
    juce::Image drawItem (const juce::PopupMenu::Item& item, bool highlighted, int width = 200, int height = 30)
    {
        return paintImage (width, height, [&] (juce::Graphics& g)
            { lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, width, height }, highlighted, item, {}); });
    }

    MenuBarLookAndFeel lookAndFeel;
};

// The item owns its submenu through a unique_ptr, so the local menu is copied to the heap before
// it goes out of scope.
juce::PopupMenu::Item makeItem (const char* text, bool enabled, bool withSubMenu = false)
{
    juce::PopupMenu::Item item (text);
    item.itemID = 7;
    item.isEnabled = enabled;

    if (withSubMenu)
    {
        juce::PopupMenu sub;
        sub.addItem (1, "Recent project");
        item.subMenu = std::make_unique<juce::PopupMenu> (sub);
    }

    return item;
}
} // namespace

TEST_F (MenuBarLookAndFeelTest, IdealSizes)
{
    for (const auto& [separator, expectedHeight] : { std::pair{ true, 6 }, std::pair{ false, 30 } })
    {
        int width = 0, height = 0;
        lookAndFeel.getIdealPopupMenuItemSize ("Save", separator, 99, width, height);
        EXPECT_EQ (width, 200);
        EXPECT_EQ (height, expectedHeight);
    }
}

TEST_F (MenuBarLookAndFeelTest, BackgroundLeavesATwoPixelMargin)
{
    // Where menu windows cannot be transparent, the margin shows the page colour instead of white.
    const auto ground = juce::Desktop::canUseSemiTransparentWindows() ? juce::Colour() : ColorProperties::backgroundColor;
    // Alpha 0xf2 is 242 of 255, so a little of the ground shows through and the expected pixel
    // must be the blend of both.
    const auto panel = ColorProperties::deepBlue500.withAlpha ((juce::uint8) 0xf2);
    const auto image = paintImage (100, 60, [&] (juce::Graphics& g)
        { lookAndFeel.drawPopupMenuBackground (g, 100, 60); });

    EXPECT_TRUE (pixelIs (image, 1, 30, ground));
    EXPECT_TRUE (pixelIs (image, 50, 3, ground.overlaidWith (panel)));

    // At a height of 4 the margins of 2 px above and below leave no height for the panel.
    const auto flat = paintImage (100, 4, [&] (juce::Graphics& g)
        { lookAndFeel.drawPopupMenuBackground (g, 100, 4); });
    EXPECT_TRUE (pixelIs (flat, 50, 2, ground)) << "no panel";
}

TEST_F (MenuBarLookAndFeelTest, HighlightOnlyForEnabledItemsAndGreyTextWhenDisabled)
{
    struct Case
    {
        bool enabled, highlighted;
        juce::Colour plate;
        int brightestText;
    };

    // An empty plate means a transparent pixel. The grey 0xbd is 189, far enough from 255 for the
    // tolerance of 12 to tell the two texts apart.
    const Case cases[] = {
        { true, true, ColorProperties::electricBlue, 255 },
        { true, false, {}, 255 },
        { false, true, {}, 0xbd }, // grey text, no highlight
    };

    for (const auto& c : cases)
    {
        const auto image = drawItem (makeItem ("Export audio", c.enabled), c.highlighted);
        SCOPED_TRACE (juce::String (c.enabled ? "enabled" : "disabled") + (c.highlighted ? " highlighted" : ""));
        EXPECT_TRUE (pixelIs (image, 6, 15, c.plate));
        EXPECT_EQ (image.getPixelAt (2, 15).getAlpha(), 0) << "3 px inset";
        EXPECT_NEAR (brightestChannelIn (flattenOn (image, juce::Colours::black), { 9, 3, 120, 24 }), c.brightestText, 12);
    }
}

TEST_F (MenuBarLookAndFeelTest, SeparatorIsALineAcrossItsMiddle)
{
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    // Passing highlighted as true also shows that a separator gets no highlight, since its top row
    // must stay transparent.
    const auto image = drawItem (separator, true, 200, 6);

    // The expected colour takes over the drawn alpha, so only the colour is compared. If nothing
    // was drawn there, an empty image is passed in instead.
    EXPECT_TRUE (pixelIs (image.getPixelAt (100, 3).getAlpha() > 0 ? image : juce::Image(), 100, 3, ColorProperties::deepBlue900.withAlpha (image.getPixelAt (100, 3).getAlpha()), 3));
    EXPECT_EQ (image.getPixelAt (100, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (4, 3).getAlpha(), 0) << "the line starts 6 px in";
}

TEST_F (MenuBarLookAndFeelTest, SubMenuChevronTakesTheTextColour)
{
    for (const auto enabled : { true, false })
    {
        const auto image = flattenOn (drawItem (makeItem ("Open recent", enabled, true), false), juce::Colours::black);
        const auto chevron = brightestChannelIn (image, { 182, 9, 8, 12 });
        EXPECT_NEAR (chevron, enabled ? 255 : 0xbd, 40) << enabled;
        EXPECT_GT (chevron, 120) << enabled;
    }

    const auto plain = flattenOn (drawItem (makeItem ("Save", true), false), juce::Colours::black);
    EXPECT_EQ (brightestChannelIn (plain, { 182, 9, 8, 12 }), 0);
}

TEST_F (MenuBarLookAndFeelTest, TinyItemAreaGivesAnEmptyHighlight)
{
    // An inset of 3 px on each side would leave 5 - 6 = -1 px, so even a highlighted, enabled item
    // has no room for its plate.
    const auto image = drawItem (makeItem ("", true), true, 5, 5);
    EXPECT_EQ (brightestChannelIn (image, image.getBounds()), 0);
}
