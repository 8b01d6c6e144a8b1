/*
 * Checks the conversions of ScoreTime between text, bar and beat, and a count of beats, with four
 * beats to the bar. Reading follows the number rules of std::stoi, including its exceptions.
 * Writing drops the fraction, so text does not carry a time in full.
 */
#include "engine/ScoreTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

TEST (ScoreTime, readsTextForms)
{
    struct Case
    {
        std::string text;
        ScoreTime expected;
    };

    // With three numbers the last one becomes the beat and the middle one is lost, so 3.2.1 reads
    // as bar 3 beat 1. Blanks before a number are skipped and reading stops at the first character
    // that is not a digit.
    const Case cases[] = {
        { "", { 0, 0 } },
        { "12", { 12, 0 } },
        { "3.2", { 3, 2 } },
        { "3.2.1", { 3, 1 } },
        { "2.", { 2, 0 } },
        { "3a", { 3, 0 } },
        { " 4. 1", { 4, 1 } },
        { "-1.3", { -1, 3 } },
        { "+5.-2", { 5, -2 } },
        { "0.3", { 0, 3 } },
        { "2147483647.3", { std::numeric_limits<int32_t>::max(), 3 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ScoreTime (c.text), c.expected) << '"' << c.text << '"';
}

TEST (ScoreTime, rejectsTextAsStoiDoes)
{
    // A missing number before or between dots throws, although a single dot at the end is accepted
    // above.
    for (const auto* text : { ".", ".3", "2..1", "x", "3.b", "1.2..", "-" })
        EXPECT_THROW (ScoreTime { std::string (text) }, std::invalid_argument) << text;

    for (const auto* text : { "2147483648", "1.-2147483649", "99999999999999999999" })
        EXPECT_THROW (ScoreTime { std::string (text) }, std::out_of_range) << text;
}

TEST (ScoreTime, writesBarAndBeatOnly)
{
    struct Case
    {
        ScoreTime time;
        std::string expected;
    };

    const Case cases[] = {
        { { 0, 0, 0.0 }, "" },
        { { 0, 0, 0.5 }, "" },
        { { 12, 0, 0.0 }, "12.0" },
        { { 0, 3, 0.0 }, "0.3" },
        { { -1, 3, 0.0 }, "-1.3" },
        { { 3, 2, 0.5 }, "3.2" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.time.toString(), c.expected);

    EXPECT_EQ (ScoreTime (ScoreTime (4, 1, 0.25).toString()), ScoreTime (4, 1, 0.0));
}

TEST (ScoreTime, beatsValueAndNormalisedForm)
{
    EXPECT_EQ (ScoreTime (3, 2, 0.5).inBeats(), 14.5);
    EXPECT_EQ (ScoreTime (-1, 3).inBeats(), -1.0);

    // A hostile bar from a file must not overflow the beats value.
    const auto maxBar = std::numeric_limits<int32_t>::max();
    EXPECT_EQ (ScoreTime (maxBar, 3).inBeats(), 4.0 * maxBar + 3.0);
    EXPECT_EQ (ScoreTime (-maxBar - 1, 0).inBeats(), -4.0 * maxBar - 4.0);

    struct Case
    {
        int32_t beats;
        ScoreTime expected;
    };

    // Bars are rounded down, so the beat stays between 0 and 3: -5 becomes bar -2 beat 3, because
    // -8 + 3 = -5.
    const Case cases[] = {
        { 0, { 0, 0 } },
        { 3, { 0, 3 } },
        { 9, { 2, 1 } },
        { -1, { -1, 3 } },
        { -4, { -1, 0 } },
        { -5, { -2, 3 } },
        { std::numeric_limits<int32_t>::min(), { std::numeric_limits<int32_t>::min() / 4, 0 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (ScoreTime::fromWholeBeats (c.beats), c.expected) << c.beats;
        EXPECT_EQ (ScoreTime::fromWholeBeats (c.beats).inBeats(), c.beats);
    }
}
