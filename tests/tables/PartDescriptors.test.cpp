/*
 * Checks the table of six part descriptors: the values in its rows, the exact count of random
 * numbers spent on building it, and look-up by part type. The count matters because all draws come
 * from one sequence, so an extra or missing draw shifts every later one. Tests that build or
 * redraw put a scripted source in place of the current one and read its counter. The last test
 * uses the real source instead and depends on nothing having drawn before it except start-up.
 */
#include "ScriptedRandomSource.h"
#include "tables/PartDescriptors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Each pair is a lowest draw followed by a highest one. Four rows have loudness bounds that differ
// and take two draws each, which makes eight. A row that kept its first draw would show the lower
// end of its range and fail.
std::vector<int> drawsForOneBuild()
{
    // Row 0 argument, row 0 row, row 1 argument, ... : recognisable values per position.
    return { 0, 2147483647, 0, 2147483647, 0, 2147483647, 0, 2147483647 };
}

// Expected contents of one row. maxLufs, loops and events are single numbers because those ranges
// have equal bounds, or a fixed value, and so take no draw.
struct RowCase
{
    const char* name;
    double lufsMin, lufsMax, maxLufs;
    int32_t loops, events;
    double drumGain;
};

const RowCase rowCases[] = {
    { "Start", 0.65, 0.9, 0.7, 4, 1, -7.5 },
    { "Build Up", 0.9, 1.15, 0.9, 5, 2, -2.0 },
    { "Climax", 1.15, 1.95, 1.0, 6, 2, 0.0 },
    { "Build Down", 0.9, 1.15, 0.85, 4, 2, -7.5 },
    { "Sonic Logo", 0.0, 0.0, 0.0, 0, 1, 0.0 },
    { "Silence", 0.0, 0.0, 0.0, 0, 2, 0.0 },
};
} // namespace

TEST (PartDescriptors, oneBuildTakesExactlyEightDrawsAndHoldsTheRows)
{
    ScriptedRandomSource source (drawsForOneBuild());
    // Declared after the source, so it is destroyed first and the override ends while the source
    // still exists.
    RandomSource::ScopedOverride scoped (source);

    const auto table = buildPartDescriptors();
    EXPECT_EQ (source.drawCount, drawsPerTableBuild);
    // Fatal on a mismatch, because the loop below indexes rowCases by the table's size and would
    // run past its six entries.
    ASSERT_EQ (table.size(), 6u);

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = *table[i];
        const auto& expected = rowCases[i];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (row.name, expected.name);
        EXPECT_EQ (row.lufsRatio.min, expected.lufsMin);
        EXPECT_EQ (row.lufsRatio.max, expected.lufsMax);
        EXPECT_EQ (row.maxLufsRatio.min, expected.maxLufs);
        EXPECT_EQ (row.maxLufsRatio.max, expected.maxLufs);
        EXPECT_EQ (row.loopCount.value, expected.loops);
        EXPECT_EQ (row.eventCount.value, expected.events);
        EXPECT_EQ (row.drumGainRectifier, expected.drumGain);
        EXPECT_TRUE (row.rules.allowedLoopSubTypes.isEmpty());
        EXPECT_TRUE (row.rules.drumsNeedNonDrumLoop);
        EXPECT_TRUE (row.rules.checkDrumPartNames);
    }

    // Each row holds the second draw of its pair: the upper end of its range.
    EXPECT_EQ (table[0]->lufsRatio.value, static_cast<double> (0.9f));
    // Rows 4 and 5 have bounds 0 and 0, so they draw nothing and their value is the bound itself.
    EXPECT_EQ (table[4]->lufsRatio.value, 0.0);
    EXPECT_EQ (table[5]->lufsRatio.value, 0.0);

    // The build hands out raw pointers to rows of its own, so the caller has to delete them.
    for (auto* row : table)
        delete row;
}

TEST (PartDescriptors, rowsCarryTheirSortAndEventRules)
{
    struct Flags
    {
        bool pickTheme, bassFirst, kickFirst, loudestFirst, quietestFirst, sonicSignature;
    };

    // In the order of the part types: row 2, Climax, puts bass lines, kick and loudest drums
    // first; row 3, Build Down, puts the quietest drums first. Rows 4 and 5 pick no theme, and row
    // 4 alone uses sonic signature events.
    const Flags expected[] = {
        { true, false, false, false, false, false },
        { true, false, false, false, false, false },
        { true, true, true, true, false, false },
        { true, false, false, false, true, false },
        { false, false, false, false, false, true },
        { false, false, false, false, false, false },
    };

    for (int i = 0; i < 6; ++i)
    {
        const auto& rules = getPartDescriptor (static_cast<ScorePartType> (i))->rules;
        SCOPED_TRACE (i);
        EXPECT_EQ (rules.pickTheme, expected[i].pickTheme);
        EXPECT_EQ (rules.sortBassLinesFirst, expected[i].bassFirst);
        EXPECT_EQ (rules.sortKickFirst, expected[i].kickFirst);
        EXPECT_EQ (rules.sortDrumsLoudestFirst, expected[i].loudestFirst);
        EXPECT_EQ (rules.sortDrumsQuietestFirst, expected[i].quietestFirst);
        EXPECT_EQ (rules.sonicSignatureEvents, expected[i].sonicSignature);
    }
}

TEST (PartDescriptors, lookUpOutsideTheTableYieldsNoRow)
{
    // One below the first row and one past the last: both give a null pointer, not a neighbouring
    // row.
    EXPECT_EQ (getPartDescriptor (static_cast<ScorePartType> (-1)), nullptr);
    EXPECT_EQ (getPartDescriptor (static_cast<ScorePartType> (6)), nullptr);
    EXPECT_EQ (getPartDescriptor (ScorePartType::Start)->name, "Start");
    EXPECT_EQ (getPartDescriptor (ScorePartType::Silence)->name, "Silence");
}

TEST (PartDescriptors, redrawingTheShippedRowsTakesNoNumber)
{
    // The script is empty, since both counts have equal bounds and a redraw must leave them alone.
    // The rows belong to the shared table, so a changed count would also outlast this test.
    ScriptedRandomSource source;
    RandomSource::ScopedOverride scoped (source);

    for (auto* row : partDescriptors)
    {
        const auto loops = row->loopCount.value;
        const auto events = row->eventCount.value;
        row->loopCount.redraw();
        row->eventCount.redraw();
        EXPECT_EQ (row->loopCount.value, loops);
        EXPECT_EQ (row->eventCount.value, events);
    }
    EXPECT_EQ (source.drawCount, 0);
}

TEST (PartDescriptors, startUpTakes280ValuesSoTheFirstDrawIsThe281st)
{
    // Each test runs in a process of its own, so nothing but start-up has drawn yet.
    const auto firstDraw = RandomSource::current().next31();

    std::srand (1); // the value an unseeded rand() starts from
    for (int i = 0; i < startUpDrawCount; ++i)
        std::rand();

    // The loop has thrown away the start-up draws, so this is the next number of the sequence. One
    // more or one fewer draw during start-up makes the two differ.
    EXPECT_EQ (firstDraw, std::rand());
}
