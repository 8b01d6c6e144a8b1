/*
 * Checks splitting text at a separator character and joining pieces with a separator string. The
 * two are not inverses: splitting drops empty pieces, while joining can leave separators for them.
 */
#include "tables/StringHelper.h"

#include <gtest/gtest.h>

TEST (StringHelper, explodeKeepsOnlyNonEmptyUntrimmedPieces)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> expected;
    };

    const Case cases[] = {
        { "", {} },
        { ";;;", {} },
        { "a;;b;", { "a", "b" } },
        { ";A;B", { "A", "B" } },
        { "single", { "single" } },
        { " a ; b", { " a ", " b" } },
        { "kick,hat", { "kick,hat" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StringHelper::explode (c.text, ';'), c.expected) << '"' << c.text << '"';
}

TEST (StringHelper, implodeAddsTheSeparatorOnlyAfterANonEmptyResult)
{
    struct Case
    {
        std::vector<std::string> items;
        std::string separator;
        std::string expected;
    };

    // In the third case the leading empty item leaves the result empty, so "a" gets no separator
    // before it. The later items each add one, even the empty ones: "a", "a;", "a;;b", "a;;b;".
    const Case cases[] = {
        { {}, ";", "" },
        { { "12", "7" }, ";", "12;7" },
        { { "", "a", "", "b", "" }, ";", "a;;b;" },
        { { "", "" }, ";", "" },
        { { "x", "y" }, ", ", "x, y" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StringHelper::implode (c.items, c.separator), c.expected) << c.expected;
}
