/*
 * Checks the colour, name and outline colour that SectionStyle gives for a section's part type.
 * Both tests walk a table of cases and print the type number when one fails. The numbers are plain
 * integers cast to ScorePartType, so the tables can also reach values outside the named types.
 */
#include "timeline/SectionStyle.h"

#include "ui/ColorProperties.h"

#include <gtest/gtest.h>

TEST (SectionStyleTest, EachPartTypeHasItsColourAndName)
{
    struct Case
    {
        int type;
        juce::uint32 argb;
        const char* name;
    };

    // 6 and -1 lie just outside the named range 0 to 5 and fall back to grey with an empty name.
    const Case cases[] = {
        { 0, 0xff4e2bde, "Start" },
        { 1, 0xff1d9965, "Build Up" },
        { 2, 0xffd66f24, "Climax" },
        { 3, 0xff119191, "Build Down" },
        { 4, 0xffc644a3, "Sonic Logo" },
        { 5, 0xffb89a15, "Silence" },
        { 6, juce::Colours::grey.getARGB(), "" },
        { -1, juce::Colours::grey.getARGB(), "" },
    };

    for (const auto& c : cases)
    {
        const auto type = (ScorePartType) c.type;
        EXPECT_EQ (SectionStyle::colourOf (type).getARGB(), c.argb) << c.type;
        EXPECT_EQ (SectionStyle::nameOf (type), juce::String (c.name)) << c.type;
    }
}

TEST (SectionStyleTest, OutlineIsTheColourBrightenedTowardsWhite)
{
    // Each channel becomes 255 - (255 - c) / 1.22, truncated; alpha stays.
    const std::pair<int, juce::uint32> cases[] = {
        { 0, 0xff6d51e3 }, // from 4E 2B DE
        { 2, 0xffdd884b }, // from D6 6F 24
        { 9, 0xff969696 }, // from the grey of an unknown type, 80 80 80
    };

    for (const auto& [type, argb] : cases)
        EXPECT_EQ (SectionStyle::outlineColourOf ((ScorePartType) type).getARGB(), argb) << type;
}
