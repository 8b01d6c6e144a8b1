/*
 * Checks when the two range types take a random number and what they make of it. Each case scripts
 * exactly the draws it should use, so the counter reveals a draw too many or too few. Equal bounds
 * take none in either type; they part ways on reversed or NaN bounds.
 */
#include "ScriptedRandomSource.h"
#include "tables/RangeableDouble.h"
#include "tables/RangeableInteger.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (RangeableDouble, drawsInSinglePrecisionOnlyWhenBoundsDiffer)
{
    struct Case
    {
        double min, max;
        std::vector<int> draws;
        double expected;
    };

    // The bounds are doubles but a drawn value is a float: draw 0 gives 0.65f, which widens to
    // 0.6499999761581421. Equal bounds skip that step, so 0.7 stays exactly 0.7. Just below 2^31
    // floats lie 128 apart, so the draw 2^31 - 64 is a tie that rounds up to the maximum.
    const Case cases[] = {
        { 0.7, 0.7, {}, 0.7 },
        { 0.0, 0.0, {}, 0.0 },
        { 0.65, 0.9, { 0 }, 0.6499999761581421 },
        { 0.65, 0.9, { 2147483647 }, 0.8999999761581421 },
        { 0.65, 0.9, { 2147483647 - 63 }, 0.8999999761581421 }, // rounds up to 2^31 in single precision
    };

    for (const auto& c : cases)
    {
        ScriptedRandomSource source (c.draws);
        RandomSource::ScopedOverride scoped (source);

        const RangeableDouble range (c.min, c.max);
        EXPECT_DOUBLE_EQ (range.value, c.expected) << c.min << " " << c.max;
        EXPECT_EQ (range.value, c.expected) << c.min << " " << c.max;
        EXPECT_EQ (source.drawCount, static_cast<int> (c.draws.size()));
        EXPECT_EQ (source.remaining(), 0u);
    }
}

TEST (RangeableDouble, drawsWhenABoundIsNotANumber)
{
    ScriptedRandomSource source ({ 0 });
    RandomSource::ScopedOverride scoped (source);

    // NaN compares unequal even to itself, so the bounds count as different and one number is
    // drawn. The value is not checked.
    [[maybe_unused]] const RangeableDouble range (std::nan (""), std::nan (""));
    EXPECT_EQ (source.drawCount, 1);
}

TEST (RangeableInteger, drawsOnlyWhenMaxExceedsMin)
{
    struct Case
    {
        int32_t min, max;
        std::vector<int> draws;
        int32_t expected;
    };

    // A draw gives min + draw mod (max - min + 1). For -2 to 2 the span is 5, so 9 leaves 4 and
    // gives 2. Reversed bounds such as 5 and 3 draw nothing and give min.
    const Case cases[] = {
        { 4, 4, {}, 4 },
        { 5, 3, {}, 5 },
        { 1, 3, { 0 }, 1 },
        { 1, 3, { 7 }, 2 }, // 1 + 7 mod 3
        { 1, 3, { 2147483647 }, 2 },
        { -2, 2, { 9 }, 2 },
    };

    for (const auto& c : cases)
    {
        ScriptedRandomSource source (c.draws);
        RandomSource::ScopedOverride scoped (source);

        RangeableInteger range (c.min, c.max);
        EXPECT_EQ (range.value, c.expected) << c.min << " " << c.max;
        EXPECT_EQ (source.drawCount, static_cast<int> (c.draws.size()));
    }
}

TEST (RangeableInteger, redrawUsesTheRangesOwnBounds)
{
    ScriptedRandomSource source ({ 0, 1 });
    RandomSource::ScopedOverride scoped (source);

    RangeableInteger range (10, 11);
    EXPECT_EQ (range.value, 10);
    range.redraw();
    EXPECT_EQ (range.value, 11);

    RangeableInteger fixed (3, 3);
    fixed.redraw();
    EXPECT_EQ (fixed.value, 3);
    // The two draws belong to the first range, one when it was built and one for its redraw. The
    // fixed range took none either time.
    EXPECT_EQ (source.drawCount, 2);
}
