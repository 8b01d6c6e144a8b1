/*
 * Pins the palette to literal ARGB values, sets it against framework colours of the same names and
 * checks which shades the role aliases and some of the section colours use.
 */
#include "ui/ColorProperties.h"

#include <gtest/gtest.h>

// The palette's names shadow framework colours with other values; code that mixes them up
// paints the wrong shade.
TEST (ColorPropertiesTest, ShadowedNamesKeepThePalettesOwnValues)
{
    struct Case
    {
        juce::Colour palette, framework;
        juce::uint32 argb;
    };

    // Both columns are needed: the literal catches a changed shade, the comparison catches the
    // framework's colour slipping in. Black, for one, is 0xff5f5f5f here and 0xff000000 in the
    // framework.
    const Case cases[] = {
        { ColorProperties::black, juce::Colours::black, 0xff5f5f5f },
        { ColorProperties::grey, juce::Colours::grey, 0xff959abd },
        { ColorProperties::red, juce::Colours::red, 0xffba2e0b },
        { ColorProperties::pink, juce::Colours::pink, 0xffff0055 },
        { ColorProperties::yellow, juce::Colours::yellow, 0xffd6bb24 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.palette.getARGB(), c.argb);
        EXPECT_NE (c.palette, c.framework);
    }

    EXPECT_EQ (ColorProperties::white, juce::Colours::white);
    EXPECT_NE (ColorProperties::pink, ColorProperties::mdColorPink);
}

TEST (ColorPropertiesTest, RoleAliasesAndSectionColours)
{
    // The same value as the palette's black, so the light text colour is the darker of the two.
    EXPECT_EQ (ColorProperties::lightTextColor.getARGB(), 0xff5f5f5fu);
    EXPECT_EQ (ColorProperties::darkTextColor.getARGB(), 0xffffffffu);
    EXPECT_EQ (ColorProperties::highlightedItemColor, ColorProperties::deepBlue500);
    EXPECT_EQ (ColorProperties::itemColor, ColorProperties::deepBlue700);
    EXPECT_EQ (ColorProperties::pageBackgroundColor, ColorProperties::deepBlue900);

    // Stops the test on a wrong size, because the reads below need at least three entries.
    ASSERT_EQ (ColorProperties::sectionColors.size(), 6u);
    EXPECT_EQ (ColorProperties::sectionColors.front(), ColorProperties::mdColorPink);
    EXPECT_EQ (ColorProperties::sectionColors.back(), ColorProperties::mdColorPink);
    EXPECT_EQ (ColorProperties::sectionColors[2], ColorProperties::mdColorOrange);
}
