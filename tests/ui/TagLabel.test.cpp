/*
 * Checks a tag chip: its font, colours, capitals, preferred width and inner layout. setTag stores
 * the colour, writes the text in capitals and takes its width from the TagLabelWidth cache, while
 * setSelected changes the colours and setBounds places the label. The cache is one shared
 * instance, so tests that count its entries compare with an earlier count.
 */
#include "ui/TagLabel.h"

#include "ui/ColorProperties.h"
#include "ui/TagLabelWidth.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

class TagLabelTest : public GuiTest
{
};

TEST_F (TagLabelTest, FontIsTheBodyDesignFont)
{
    EXPECT_FLOAT_EQ (TagLabel::tagFont().getHeight(), 15.0f);
    EXPECT_EQ (TagLabel::tagFont().getTypefaceStyle(), "Medium");
    EXPECT_EQ (TagLabel::tagFont().getTypefaceName(), "Inter Display");
}

TEST_F (TagLabelTest, FillIsDarkenedUnlessSelected)
{
    struct Case
    {
        juce::Colour tag;
        bool selected;
        juce::Colour fill, outline;
    };

    // A fully transparent tag colour must stay transparent in both states, while the outline and
    // text still switch between grey and white.
    const Case cases[] = {
        { ColorProperties::mdColorBlue, false, juce::Colour (0xff371e9e), ColorProperties::grey },
        { ColorProperties::mdColorBlue, true, ColorProperties::mdColorBlue, ColorProperties::white },
        { juce::Colour (0x00ffffff), false, juce::Colour(), ColorProperties::grey },
        { juce::Colour (0x00ffffff), true, juce::Colour(), ColorProperties::white },
    };

    for (const auto& c : cases)
    {
        TagLabel chip;
        chip.setTag ("rock", c.tag);
        chip.setSelected (c.selected);
        chip.setBounds (0, 0, 120, 30);
        const auto image = snapshot (chip, juce::String ("chip-") + c.tag.toString() + (c.selected ? "-selected" : ""));
        SCOPED_TRACE (c.tag.toString() + (c.selected ? " selected" : ""));

        EXPECT_TRUE (pixelIs (image, 10, 15, c.fill));
        // The outline pixel is blended at the edge, so its own alpha is used and the comparison is
        // about colour.
        EXPECT_TRUE (pixelIs (image, 60, 1, c.outline.withAlpha (image.getPixelAt (60, 1).getAlpha()), 3));
        EXPECT_EQ (chip.label.findColour (juce::Label::textColourId), c.outline);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

TEST_F (TagLabelTest, TagIsShownInCapitalsAndSizedFromTheCachedWidth)
{
    auto& widths = TagLabelWidth::getInstance();
    // Other chips may already have filled the cache, so growth is checked and not an absolute
    // number.
    const auto before = widths.getNumEntries();

    TagLabel first, second;
    first.setTag ("Pop Rock", ColorProperties::mdColorGreen);
    EXPECT_EQ (first.label.getText(), "POP ROCK");
    EXPECT_EQ (first.tagColour, ColorProperties::mdColorGreen);
    // The width is that of the capitals, rounded up, plus 20 pixels of padding.
    EXPECT_EQ (first.preferredWidth, (int) std::ceil (TagLabel::tagFont().getStringWidthFloat ("POP ROCK")) + 20);
    EXPECT_EQ (widths.getNumEntries(), before + 1);

    // The text is put in capitals before it is measured, so "pop rock" finds the entry made for
    // "Pop Rock". The colour plays no part in the lookup.
    second.setTag ("pop rock", ColorProperties::mdColorBlue);
    EXPECT_EQ (second.preferredWidth, first.preferredWidth);
    EXPECT_EQ (widths.getNumEntries(), before + 1) << "the same text in the same font is measured once";

    // Subtracting 20 leaves the bare text width at height 15; at twice the height the text must be
    // wider. The call also adds the entry counted on the next line.
    EXPECT_EQ (widths.getWidth (TagLabel::tagFont().withHeight (30.0f), "POP ROCK") > first.preferredWidth - 20, true);
    EXPECT_EQ (widths.getNumEntries(), before + 2) << "another font is another entry";
}

TEST_F (TagLabelTest, LabelIsInsetAndNeverNegative)
{
    // The label loses 8 pixels on each side and 2 at top and bottom: 100 x 30 leaves 84 x 26. A
    // chip of 10 x 3 would give -6 x -1, which is held at 0.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[] = {
        { { 0, 0, 100, 30 }, { 8, 2, 84, 26 } },
        { { 0, 0, 16, 4 }, { 8, 2, 0, 0 } },
        { { 0, 0, 10, 3 }, { 8, 2, 0, 0 } },
    };

    for (const auto& [chipBounds, labelBounds] : cases)
    {
        TagLabel chip;
        chip.setBounds (chipBounds);
        EXPECT_EQ (chip.label.getBounds(), labelBounds) << chipBounds.toString();
        // Painting must also cope with a label that has no area.
        EXPECT_NO_THROW (snapshot (chip));
    }
}
