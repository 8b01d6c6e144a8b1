#include "ui/GlyphCoverage.h"

#include "ui/DesignProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class GlyphCoverageTest : public GuiTest
{
};

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

TEST_F (GlyphCoverageTest, CharactersTheFontLacksAreLeftOutWithTheBlanksTheyLeave)
{
    const auto font = DesignProperties::getFont (DesignProperties::FontType::Control);

    const std::pair<const char*, const char*> cases[] = {
        { u8"\U0001F4C2 Open Recent Project", "Open Recent Project" },
        { u8"\U0001F464\u2795 Add a User", "Add a User" },
        { u8"\U0001F468\u200D\U0001F4BB Shortcuts", "Shortcuts" },
        { u8"Play \u23EF now", "Play  now" },
        { u8"\u21A9 Undo", u8"\u21A9 Undo" }, // the typeface has this arrow
        { "  Indented, nothing left out", "  Indented, nothing left out" },
        { u8"Caf\u00e9", u8"Caf\u00e9" },
        { "", "" },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (GlyphCoverage::drawableText (utf8 (text), font), utf8 (expected)) << text;
}

TEST_F (GlyphCoverageTest, DrawingTheResultShowsNoReplacementBox)
{
    const auto font = DesignProperties::getFont (DesignProperties::FontType::Control);
    const auto draw = [&font] (const juce::String& text)
    {
        return paintImage (60, 20, [&] (juce::Graphics& g)
            {
                g.setFont (font);
                g.setColour (juce::Colours::white);
                g.drawSingleLineText (text, 2, 15); });
    };

    EXPECT_GT (brightestChannelIn (draw (utf8 (u8"\U0001F4C2")), { 0, 0, 60, 20 }), 200) << "the typeface draws a box for it";
    EXPECT_EQ (brightestChannelIn (draw (GlyphCoverage::drawableText (utf8 (u8"\U0001F4C2"), font)), { 0, 0, 60, 20 }), 0);
}
