/*
 * Checks that characters the design typeface lacks are drawn with other fonts, and that text it
 * does have is left alone. Text is drawn at a fixed place into small images, which are compared
 * pixel by pixel or searched for ink, and the result is set against the widths the font reports.
 * The fallback cases depend on the fonts installed on the machine.
 */
#include "ui/FallbackTypeface.h"

#include "ui/DesignProperties.h"
#include "ui/GlyphCoverage.h"

#include "GuiTestSupport.h"

#include <BinaryData.h>

using namespace GuiTestSupport;
using DesignProperties::FontType;

namespace
{
class FallbackTypefaceTest : public GuiTest
{
};

// A juce::String built straight from a char pointer expects plain ASCII, so the UTF-8 literals
// have to be wrapped.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

juce::Image draw (const juce::String& text, const juce::Font& font)
{
    // The text starts at x 4 with its baseline at y 28 in each image, so two drawings can be
    // compared directly and the width test can add the same 4.
    return paintImage (400, 40, [&] (juce::Graphics& g)
        {
        g.setFont (font);
        g.setColour (juce::Colours::white);
        g.drawSingleLineText (text, 4, 28); });
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Walks the size of the first image, so both must be equally large; here they all come from
    // draw.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** The right end of the drawn ink, or -1 when nothing is drawn. */
int inkRight (const juce::Image& image)
{
    // Scans columns from the right. The threshold of 40 skips faint antialiasing, and x + 1 makes
    // the result an exclusive edge: ink last seen in column 99 gives 100.
    for (int x = image.getWidth(); --x >= 0;)
        if (brightestChannelIn (image, { x, 0, 1, image.getHeight() }) > 40)
            return x + 1;

    return -1;
}

bool drawnBySomeFont (const juce::String& text)
{
    // Advances by whole code points, so an emoji is looked up once and not byte by byte.
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        if (GlyphCoverage::getInstance().findFaceFor (p.getAndAdvance()) == GlyphCoverage::none)
            return false;

    return true;
}
} // namespace

TEST_F (FallbackTypefaceTest, CharactersTheTypefaceLacksAreEachDrawnAsThemselves)
{
    // Without fallbacks each of these is the typeface's same empty box.
    const std::pair<const char*, const char*> pairs[] = {
        { u8"\u65E5", u8"\u672C" },
        { u8"\U0001F195", u8"\U0001F4C2" },
        { u8"\U0001F3AC", u8"\U0001F30C" },
        { u8"\u2795", u8"\u23EF" },
    };

    for (const auto type : { FontType::Control, FontType::Title })
    {
        const auto font = DesignProperties::getFont (type);

        for (const auto& [first, second] : pairs)
        {
            SCOPED_TRACE (first);

            // A missing system font is reported as such, and the loop goes on so the other pairs
            // are still tested.
            if (!drawnBySomeFont (utf8 (first) + utf8 (second)))
            {
                ADD_FAILURE() << "no font on this machine draws it: scripts/setup.sh installs fonts that do";
                continue;
            }

            const auto a = draw (utf8 (first), font);
            EXPECT_GT (brightestChannelIn (a, a.getBounds()), 200);
            // Two different characters giving the same picture would mean both became the empty
            // box.
            EXPECT_FALSE (sameImage (a, draw (utf8 (second), font)));
            EXPECT_GT (font.getStringWidthFloat (utf8 (first)), font.getHeight() * 0.5f) << "about an em wide";
        }
    }
}

TEST_F (FallbackTypefaceTest, ACharacterNoFontHasTakesNoRoomAndLeavesNoMark)
{
    const auto font = DesignProperties::getFont (FontType::Control);
    // A private-use code point, for which ordinary fonts carry no glyph.
    const auto missing = utf8 (u8"\U0010FFFD");

    EXPECT_EQ (font.getStringWidthFloat (missing), 0.0f);
    EXPECT_EQ (brightestChannelIn (draw (missing, font), { 0, 0, 400, 40 }), 0);
    EXPECT_FLOAT_EQ (font.getStringWidthFloat ("Plage" + missing + " 1"), font.getStringWidthFloat ("Plage 1"));
}

TEST_F (FallbackTypefaceTest, TextIsMeasuredAsItIsDrawn)
{
    const auto font = DesignProperties::getFont (FontType::Control);

    for (const auto* text : { u8"31 Plage \u00E9t\u00E9 \u2013 \u65E5\u672C #1 (100%).mov", u8"\U0001F195 New Project", u8"\U0001F468\u200D\U0001F4BB Shortcuts", "Plain text" })
    {
        SCOPED_TRACE (text);
        const auto width = font.getStringWidthFloat (utf8 (text));

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, utf8 (text), 0.0f, 0.0f);
        ASSERT_GT (glyphs.getNumGlyphs(), 0);
        EXPECT_NEAR (glyphs.getGlyph (glyphs.getNumGlyphs() - 1).getRight(), width, 0.01f);

        const auto right = inkRight (draw (utf8 (text), font));
        // For a width of 100.3 the ink must end after 100 and no later than 106, which leaves room
        // for side bearings and antialiasing.
        EXPECT_GT (right, 4 + (int) width - 4);
        EXPECT_LE (right, 4 + (int) std::ceil (width) + 1);
    }
}

TEST_F (FallbackTypefaceTest, TextTheTypefaceHasLooksAsWithoutFallbacks)
{
    const auto text = utf8 (u8"Wave AVAT \u00E9t\u00E9 \u2013 Melodrift");
    const auto withFallbacks = DesignProperties::getFont (FontType::Control);
    // The same embedded face at the same height but without fallbacks, so any difference below
    // comes from the fallback handling.
    const auto alone = DesignProperties::makeFont (juce::Typeface::createSystemTypefaceFor (BinaryData::InterDisplayMedium_otf, (size_t) BinaryData::InterDisplayMedium_otfSize),
        withFallbacks.getHeight());

    EXPECT_FLOAT_EQ (withFallbacks.getStringWidthFloat (text), alone.getStringWidthFloat (text)) << "kerning included";
    EXPECT_TRUE (sameImage (draw (text, withFallbacks), draw (text, alone)));
}
