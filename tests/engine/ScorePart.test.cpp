/*
 * Checks how a ScorePart takes its counts from a TimeMarker's type and how two parts are ordered.
 * A scripted random source, installed for the length of a test, counts the draws, which separates
 * rows with a fixed count from rows with a range. Construction stores its results in the shared
 * partDescriptors row as well as in the part, so a test that widens a row has to restore it before
 * other tests build parts from it.
 */
#include "LufsTargetExpectations.h"
#include "ScriptedRandomSource.h"
#include "engine/ScorePart.h"
#include "tables/PartDescriptors.h"

#include <gtest/gtest.h>

namespace
{
TimeMarker markerOf (ScorePartType type, ScoreTime start = {})
{
    TimeMarker marker;
    marker.type = type;
    marker.scoreTime = start;
    marker.uniqueId = 42;
    return marker;
}
} // namespace

TEST (ScorePart, newPartTakesTheCountsOfItsTypeWithoutDrawingForFixedRows)
{
    struct Case
    {
        ScorePartType type;
        int32_t loops, events;
    };

    // The last two rows cast integers to the enum: 6 and -1 must give zero counts instead of being
    // used to look up a descriptor.
    const Case cases[] = {
        { ScorePartType::Start, 4, 1 },
        { ScorePartType::Climax, 6, 2 },
        { ScorePartType::SonicLogo, 0, 1 },
        { ScorePartType::Silence, 0, 2 },
        { static_cast<ScorePartType> (6), 0, 0 },
        { static_cast<ScorePartType> (-1), 0, 0 },
    };

    ScriptedRandomSource noDraws;
    RandomSource::ScopedOverride scoped (noDraws);

    for (const auto& c : cases)
    {
        const ScorePart part (markerOf (c.type));
        EXPECT_EQ (part.maxLoopCount, c.loops);
        EXPECT_EQ (part.loopCount, c.loops);
        EXPECT_EQ (part.eventCount, c.events);

        EXPECT_EQ (part.timeMarker.uniqueId, 42);
        EXPECT_EQ (part.theme, nullptr);
        EXPECT_TRUE (part.loopList.files.empty() && part.eventList.files.empty() && part.lufsFallbackLoops.empty());
        EXPECT_TRUE (part.currentPartName.empty());
        EXPECT_FALSE (part.isLastPart);
        EXPECT_EQ (part.partNameRetries, 0);
        expectNoLufsTargets (part);
    }

    EXPECT_EQ (noDraws.drawCount, 0);
}

TEST (ScorePart, newPartDrawsWideRangesIntoTheSharedRow)
{
    auto& row = *partDescriptors[static_cast<size_t> (ScorePartType::BuildUp)];
    const auto savedLoops = row.loopCount;
    const auto savedEvents = row.eventCount;
    row.loopCount.max = 7;   // 3 .. 7
    row.loopCount.min = 3;
    row.eventCount.max = 3;  // 2 .. 3

    ScriptedRandomSource source ({ 11, 5 });
    RandomSource::ScopedOverride scoped (source);
    const ScorePart part (markerOf (ScorePartType::BuildUp));

    EXPECT_EQ (source.drawCount, 2);
    // The first scripted number goes to the loops and the second to the events: 3 + 11 % 5 = 4 and
    // 2 + 5 % 2 = 3. Swapped draws would give 3 loops, so the order is fixed too.
    EXPECT_EQ (part.loopCount, 3 + 11 % 5);
    EXPECT_EQ (part.maxLoopCount, 4);
    EXPECT_EQ (part.eventCount, 2 + 5 % 2);
    EXPECT_EQ (row.loopCount.value, 4);
    EXPECT_EQ (row.eventCount.value, 3);

    row.loopCount = savedLoops;
    row.eventCount = savedEvents;
}

TEST (ScorePart, compareOrdersByStartInBeats)
{
    ScriptedRandomSource noDraws;
    RandomSource::ScopedOverride scoped (noDraws);

    const ScorePart early (markerOf (ScorePartType::Start, { 1, 3 }));
    const ScorePart late (markerOf (ScorePartType::Climax, { 2, 0 }));
    const ScorePart alsoLate (markerOf (ScorePartType::Start, { 1, 4 }));
    const ScorePart fractionLater (markerOf (ScorePartType::Start, { 2, 0, 0.5 }));

    // In beats the starts are 7, 8, 8 and 8.5. Bar 1 beat 4 equals bar 2 beat 0, and equal starts
    // must compare false both ways, as a strict ordering for sorting requires.
    EXPECT_TRUE (compareParts (early, late));
    EXPECT_FALSE (compareParts (late, early));
    EXPECT_FALSE (compareParts (late, alsoLate));
    EXPECT_FALSE (compareParts (alsoLate, late));
    EXPECT_TRUE (compareParts (late, fractionLater));
}
