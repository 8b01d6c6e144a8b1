/*
 * Checks that font requests yield the right face and height and stay independent of one another.
 * Heights and style names are compared by value, whereas typefaces are compared by pointer, which
 * shows whether two fonts share one parsed face. The eight types use just two faces, Medium and
 * Semi Bold, so sharing is expected within a face and ruled out across them.
 */
#include "ui/DesignProperties.h"

#include "GuiTestSupport.h"

using DesignProperties::FontType;

namespace
{
struct FontCase
{
    FontType type;
    const char* style;
    float height;
};

class DesignPropertiesTest : public GuiTestSupport::GuiTest
{
};
} // namespace

TEST_F (DesignPropertiesTest, EachTypeHasItsFaceAndHeight)
{
    // BodyLarge and Body are both 15 high, so only the style tells them apart.
    const FontCase cases[] = {
        { FontType::Display, "Semi Bold", 56.0f },
        { FontType::Headline, "Semi Bold", 40.0f },
        { FontType::Title, "Semi Bold", 24.0f },
        { FontType::Subtitle, "Semi Bold", 18.0f },
        { FontType::BodyLarge, "Semi Bold", 15.0f },
        { FontType::Body, "Medium", 15.0f },
        { FontType::Control, "Medium", 14.0f },
        { FontType::Caption, "Medium", 12.0f },
    };

    for (const auto& c : cases)
    {
        const auto font = DesignProperties::getFont (c.type);
        SCOPED_TRACE ((int) c.type);
        EXPECT_EQ (font.getTypefaceName(), "Inter Display");
        EXPECT_EQ (font.getTypefaceStyle(), c.style);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
    }
}

TEST_F (DesignPropertiesTest, FacesComeFromTheEmbeddedResourcesAndAreParsedOnce)
{
    const auto control = DesignProperties::getFont (FontType::Control);
    const auto title = DesignProperties::getFont (FontType::Title);

    // Same face, same parsed typeface: the resource is not parsed again.
    EXPECT_EQ (control.getTypefacePtr(), DesignProperties::getFont (FontType::Caption).getTypefacePtr());
    EXPECT_EQ (title.getTypefacePtr(), DesignProperties::getFont (FontType::Display).getTypefacePtr());
    EXPECT_NE (control.getTypefacePtr(), title.getTypefacePtr());

    // A broken resource would leave a typeface without glyphs, and text would silently vanish.
    EXPECT_GT (control.getStringWidthFloat ("Melodrift"), 40.0f);
}

TEST_F (DesignPropertiesTest, RequestOrderAndCallersChangesDoNotLeak)
{
    // A caller's copy is set to 16, and a fresh request must still give 18: the change may not
    // reach anything that later requests are served from.
    auto tab = DesignProperties::getFont (FontType::Subtitle);
    tab.setHeight (16.0f);

    EXPECT_FLOAT_EQ (DesignProperties::getFont (FontType::Subtitle).getHeight(), 18.0f);

    // Both fonts are fetched before either is checked, so a second request that altered the first
    // font would show up.
    const auto control = DesignProperties::getFont (FontType::Control);
    const auto title = DesignProperties::getFont (FontType::Title);
    EXPECT_FLOAT_EQ (control.getHeight(), 14.0f);
    EXPECT_EQ (control.getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ (title.getHeight(), 24.0f);
    EXPECT_EQ (title.getTypefaceStyle(), "Semi Bold");
}

TEST_F (DesignPropertiesTest, MakeFontKeepsTheTypefaceAtTheHeight)
{
    // 33 is the height of none of the types, so it can only come from the argument.
    const auto typeface = DesignProperties::getFont (FontType::Body).getTypefacePtr();
    const auto font = DesignProperties::makeFont (typeface, 33.0f);

    EXPECT_EQ (font.getTypefacePtr(), typeface);
    EXPECT_FLOAT_EQ (font.getHeight(), 33.0f);
}
