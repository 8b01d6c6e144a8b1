/*
 * Pins down how bracket depth is measured in JSON text and how parsing applies the limit. The
 * first test checks the scanner alone, by the index of the first bracket that goes too deep; the
 * second checks that both parse functions turn such text away just as they do malformed JSON, one
 * by throwing and the other by returning a discarded value.
 */
#include "tables/JsonNesting.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto none = std::string_view::npos;

std::string nested (int depth, const std::string& inside = {})
{
    return std::string ((size_t) depth, '[') + inside + std::string ((size_t) depth, ']');
}
} // namespace

TEST (JsonNesting, findsTheFirstBracketBeyondTheLimitAndSkipsStrings)
{
    struct Case
    {
        // Printed on failure to tell the cases apart.
        const char* name;
        std::string text;
        int maxDepth;
        // Zero-based index of the first opening bracket deeper than maxDepth, or none.
        size_t excess;
    };
    // In the case of stray closing brackets, the four at indices 0 to 3 leave the depth at zero,
    // so the openings at 4, 5 and 6 reach depths 1, 2 and 3, and index 6 is the first beyond 2.
    const Case cases[] = {
        { "a scalar", "12", 0, none },
        { "an empty text", "", 0, none },
        { "at the limit", nested (3), 3, none },
        { "one beyond", nested (4), 3, 3 },
        { "objects and arrays alike", R"({"a":[{"b":{}}]})", 3, 11 },
        { "siblings do not add up", "[[],[],{},[[]]]", 3, none },
        { "brackets in strings", R"([["[[[[{{{{", "]]]]"]])", 2, none },
        { "an escaped quote keeps the string open", R"([["\"[[[", "\\"]])", 2, none },
        { "an escaped backslash ends before the quote", R"([["\\"],[[[]]]])", 3, 10 },
        { "brackets after an escaped quote stay in the string", R"(["a\"]]]]]]", [[[]]]])", 3, 16 },
        { "stray closing brackets do not lower the count", "]]]]" + nested (3), 2, 6 },
        { "an unterminated string hides the rest", R"(["[[[[)", 1, none },
        { "deep", nested (100000), 32, 32 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (JsonNesting::findExcess (c.text, c.maxDepth), c.excess) << c.name;
        EXPECT_EQ (JsonNesting::isWithin (c.text, c.maxDepth), c.excess == none) << c.name;
    }
}

TEST (JsonNesting, parsingRefusesDeepTextsLikeTextsThatAreNotJson)
{
    EXPECT_EQ (JsonNesting::parse (nested (32, "1")), nlohmann::json::parse (nested (32, "1")));
    EXPECT_EQ (JsonNesting::parseOrDiscard (R"({"a":"[[[["})", 1), nlohmann::json ({ { "a", "[[[[" } }));

    // The first three are too deep; the last two stay within their limit but are cut short or hold
    // a comment.
    const std::pair<std::string, int> refused[] = { { nested (33), JsonNesting::outsideLimit }, { nested (100000), JsonNesting::outsideLimit }, { "[[]]", 1 }, { "[1,", 4 }, { "{/* x */}", 4 } };
    for (const auto& [text, maxDepth] : refused)
    {
        EXPECT_THROW (JsonNesting::parse (text, maxDepth), nlohmann::json::parse_error) << text.substr (0, 40);
        EXPECT_TRUE (JsonNesting::parseOrDiscard (text, maxDepth).is_discarded()) << text.substr (0, 40);
    }

    try
    {
        JsonNesting::parse (R"({"a":[[]]})", 2);
        FAIL() << "accepted";
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // The bracket beyond the limit is at index 6, and the error counts bytes from one.
        EXPECT_EQ (e.byte, 7u);
        EXPECT_NE (std::string (e.what()).find ("nested more than 2 levels deep"), std::string::npos) << e.what();
    }
}
