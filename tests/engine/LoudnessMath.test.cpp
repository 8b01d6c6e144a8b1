/*
 * Tests the loudness arithmetic: loops are combined by adding their powers, and comparisons with a
 * target or limit allow a small tolerance.
 */
#include "engine/LoudnessMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (LoudnessMath, combinesLoopsAsPowersWithNothingAsMinusInfinity)
{
    const auto minusInfinity = -std::numeric_limits<double>::infinity();

    struct Case
    {
        std::vector<double> values;
        double expected;
    };

    // Two equal loops gain 10 * log10 (2) = 3.01, so -10 and -10 give -6.99. In the last row each
    // power is about 1.58e308, and twice that passes the largest double, about 1.80e308, although
    // the result is only 3085.01.
    const Case cases[] = {
        { {}, minusInfinity },
        { { minusInfinity }, minusInfinity },
        { { -20.0 }, -20.0 },
        { { -10.0, -10.0 }, 10.0 * std::log10 (0.2) },
        { { -12.0, -12.0 }, 10.0 * std::log10 (2.0 * std::pow (10.0, -1.2)) },
        { { -12.0, minusInfinity }, -12.0 },
        // Powers near the largest double: their sum overflows, the combination must not.
        { { 3082.0, 3082.0 }, 3082.0 + 10.0 * std::log10 (2.0) },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (combineLufs (c.values), c.expected);

    EXPECT_NEAR (combineLufs ({ -10.0, -10.0 }), -6.99, 0.005);
    EXPECT_NEAR (combineLufs ({ -12.0, -12.0 }), -8.99, 0.005);
}

TEST (LoudnessMath, toleratesAHundredthOfALufsEachWay)
{
    struct Case
    {
        double value, target;
        bool reaches, exceeds;
    };

    // The tolerance makes a target easier to reach and a limit harder to exceed: -10.005 still
    // reaches -10, and -9.995 doesn't exceed it yet.
    const Case cases[] = {
        { -10.0, -10.0, true, false },
        { -10.005, -10.0, true, false },
        { -10.02, -10.0, false, false },
        { -9.995, -10.0, true, false },
        { -9.98, -10.0, true, true },
        { -std::numeric_limits<double>::infinity(), -10.0, false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (reachesLufsTarget (c.value, c.target), c.reaches) << c.value;
        EXPECT_EQ (exceedsLufsLimit (c.value, c.target), c.exceeds) << c.value;
    }
}
