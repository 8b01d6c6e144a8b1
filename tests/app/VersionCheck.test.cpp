/*
 * Fixes the rules for comparing version texts, through tables of received versions held against
 * 1.4 and of single parts with the number each must give. The comparison goes part by part, and
 * each part is read as a number.
 */
#include "app/VersionCheck.h"

#include <gtest/gtest.h>

#include <limits>

TEST (VersionCheck, aVersionIsNewerOnlyWhenItsFirstDifferingPartIsGreater)
{
    // Parts compare as numbers, not as text: in 1.10 the first parts are equal and 10 is greater
    // than 4, so it is newer. A missing part counts as 0, which makes 1.4.0 equal to 1.4.
    const std::pair<const char*, bool> answers[] = {
        { "1.4", false },
        { "1.4.0", false },
        { "1.4.1", true },
        { "1.5", true },
        { "1.10", true },
        { "2", true },
        { "2.0", true },
        { "1.3.9", false },
        { "0.9", false },
        { "1", false },      // 1.0
        { "1.5beta", true }, // the part reads as 5
        { "1.4beta", false },
        { "1..5", false }, // the empty part is 0
        { "1.4.", false },
        { "", false },
        { "abc", false },
        { " 1. 5", true }, // blanks before a number are skipped
        { "+1.+5", true },
        { "-2.9", false },
        { "1.4.-1", false },
        { "99999999999999999999999", true }, // saturates instead of overflowing
        { "1.99999999999999999999999", true },
        { "-99999999999999999999999.1", false },
        { "1.4.0.0.0.0.0.0.1", true },
    };

    for (const auto& [received, newer] : answers)
        EXPECT_EQ (VersionCheck::isNewer (received, "1.4"), newer) << "\"" << received << "\"";
}

TEST (VersionCheck, aPartReadsLikeAtoiButStaysInsideTheIntRange)
{
    constexpr auto most = std::numeric_limits<int>::max();
    constexpr auto least = std::numeric_limits<int>::min();

    // White space and one sign may precede the digits, and reading ends at the first other
    // character. Values beyond either limit are held at it, so 2147483648 gives 2147483647.
    const std::pair<const char*, int> parts[] = {
        { "", 0 },
        { "x", 0 },
        { "-", 0 },
        { "+", 0 },
        { "7", 7 },
        { "007", 7 },
        { "12abc", 12 },
        { " \t\n\v\f\r42", 42 },
        { "- 5", 0 },
        { "--5", 0 },
        { "-5", -5 },
        { "+5", 5 },
        { "5 6", 5 },
        { "2147483647", most },
        { "2147483648", most },
        { "-2147483648", least },
        { "-2147483649", least },
        { "123456789012345678901234567890", most },
        { "-123456789012345678901234567890", least },
    };

    for (const auto& [text, value] : parts)
        EXPECT_EQ (VersionCheck::readPart (text), value) << "\"" << text << "\"";
}
