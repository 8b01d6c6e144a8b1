/*
 * Feeds scripted draws to the index picker through an overridden random source, so each result and
 * draw count can be predicted. Draws below (2^32 - n) mod n are rejected, and an accepted draw is
 * reduced modulo n, so 2147483647 gives 2 for n = 5.
 */
#include "ScriptedRandomSource.h"
#include "engine/UniformRandomIndex.h"

#include <gtest/gtest.h>

TEST (UniformRandomIndex, rejectsTheBiasedLowValuesAndDrawsNothingForFewerThanTwo)
{
    struct Case
    {
        uint32_t n;
        std::vector<int> script;
        uint32_t expected;
        int draws;
    };

    const Case cases[] = {
        { 0, {}, 0, 0 },
        { 1, {}, 0, 0 },
        { 2, { 7 }, 1, 1 },          // threshold 0: nothing is rejected
        { 3, { 0, 5 }, 2, 2 },       // threshold (2^32 - 3) mod 3 = 1: the 0 is drawn again
        { 3, { 1 }, 1, 1 },
        { 5, { 0, 2147483647 }, 2, 2 }, // threshold 1
        { 6, { 3, 4 }, 4, 2 },       // threshold (2^32 - 6) mod 6 = 4
    };

    for (const auto& c : cases)
    {
        ScriptedRandomSource source (c.script);
        // Declared after the source so that it is destroyed first, while the source still exists.
        RandomSource::ScopedOverride scoped (source);

        EXPECT_EQ (uniformRandomIndex (c.n), c.expected) << c.n;
        EXPECT_EQ (source.drawCount, c.draws) << c.n;
        EXPECT_EQ (source.remaining(), 0u) << c.n;
    }
}

TEST (UniformRandomIndex, aScriptOfOnlyRejectedValuesRunsOutInsteadOfSpinning)
{
    ScriptedRandomSource source ({ 0, 0, 0 });
    RandomSource::ScopedOverride scoped (source);

    EXPECT_THROW (uniformRandomIndex (3), std::runtime_error);
    // The fourth draw throws and is not counted.
    EXPECT_EQ (source.drawCount, 3);
}
