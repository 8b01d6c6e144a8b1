/*
 * Checks the arithmetic behind the section strip without any component: snapping a dragged
 * boundary, swapping a dragged block with its neighbour, turning ratios into pixels, and finding
 * the section under the play head. Positions are ratios of the video's length, and the beat grid
 * turns them into beats and back. Snapping yields beats, time and ratio together, and that ratio
 * is what the pixel span is computed from. Limits are applied in a fixed order, so the tests
 * include neighbours too close together for all of them to hold.
 */
#include "timeline/SectionStripMath.h"

#include <gtest/gtest.h>

using namespace SectionStripMath;

namespace
{
// 120 bpm over 10 s: 20 beats; a strip of 1000 pixels gives each beat 50 of them.
const BeatGrid grid{ 120.0, 10.0 };

// A neighbour's start in the form snapBoundary takes: beat 8 of 20 becomes 0.4. An empty optional
// stands for having no neighbour on that side.
std::optional<float> beatRatio (int beats)
{
    return (float) grid.ratioOfBeats (beats);
}
} // namespace

TEST (SectionStripMathTest, BoundarySnapsToWholeBeatsAndKeepsTwoBeatsEachSide)
{
    struct Case
    {
        const char* what;
        float pointer;
        std::optional<float> previous, next;
        int32_t beats;
    };

    // The pointer is rounded to a beat first and limited afterwards: 0.8 is beat 16, lowered to
    // 14, which is 2 before the next start. With no next section the limit is 2 before the end, so
    // 18. With no previous section there is no lower gap to keep, and 0.01 may snap to 0.
    const Case cases[] = {
        { "free: x 337 of 1000 is 6.74 beats", 0.337f, beatRatio (0), beatRatio (16), 7 },
        { "halves round away from zero", 0.375f, beatRatio (0), beatRatio (16), 8 },
        { "onto the previous start", 0.0f, beatRatio (4), beatRatio (16), 6 },
        { "left of the strip", -0.2f, beatRatio (4), beatRatio (16), 6 },
        { "onto the next start", 0.8f, beatRatio (4), beatRatio (16), 14 },
        { "to the end of the video", 1.0f, beatRatio (8), std::nullopt, 18 },
        { "right of the strip", 1.7f, beatRatio (8), std::nullopt, 18 },
        { "neighbours 3 beats apart: the next one wins", 0.1f, beatRatio (8), beatRatio (11), 9 },
        { "no previous section", 0.01f, std::nullopt, beatRatio (8), 0 },
    };

    for (const auto& c : cases)
    {
        const auto snapped = snapBoundary (grid, c.pointer, c.previous, c.next);
        EXPECT_EQ (snapped.beats, c.beats) << c.what;
        EXPECT_EQ (snapped.time, ScoreTime::fromWholeBeats (c.beats)) << c.what;
        // The ratio comes from the snapped beat, not from the pointer, so time and drawing agree.
        EXPECT_DOUBLE_EQ (snapped.ratio, c.beats / 20.0) << c.what;
    }
}

TEST (SectionStripMathTest, SeventhBeatIsBarOneBeatThreeDrawnAtPixel350)
{
    const auto snapped = snapBoundary (grid, 337.0f / 1000.0f, beatRatio (0), beatRatio (16));
    EXPECT_EQ (snapped.time, ScoreTime (1, 3, 0.0));
    EXPECT_DOUBLE_EQ (snapped.ratio, 0.35);
    EXPECT_EQ (blockSpan (1000.0f, (float) snapped.ratio, beatRatio (16)).getStart(), 350);
}

TEST (SectionStripMathTest, BoundaryNeverPassesItsNeighbourNorZero)
{
    // Neighbours under 2 beats apart: "2 before the next" would cross the previous start.
    EXPECT_EQ (snapBoundary (grid, 0.45f, beatRatio (8), beatRatio (9)).beats, 8);

    // A video of 1 beat: "2 before the end" would be below 0.
    const BeatGrid oneBeat{ 120.0, 0.5 };
    // 0.8 of one beat rounds to 1, and 2 before the end would be -1. Zero is the floor, even
    // though the 2-beat gaps cannot be kept.
    const auto snapped = snapBoundary (oneBeat, 0.8f, 0.0f, std::nullopt);
    EXPECT_EQ (snapped.beats, 0);
    EXPECT_EQ (snapped.time, ScoreTime (0, 0, 0.0));
}

TEST (SectionStripMathTest, NothingSnapsBeforeTheTempoAndVideoAreKnown)
{
    // Either zero leaves a grid of no beats, where turning beats into a ratio would divide by
    // zero. The ratio must be a plain 0, since NaN would fail the comparison.
    for (const auto& unset : { BeatGrid{ 0.0, 10.0 }, BeatGrid{ 120.0, 0.0 } })
    {
        const auto snapped = snapBoundary (unset, 0.5f, 0.0f, std::nullopt);
        EXPECT_EQ (snapped.beats, 0);
        EXPECT_EQ (snapped.ratio, 0.0);
    }
}

TEST (SectionStripMathTest, DraggedBlockChangesPlaceWithTheNeighbourItPasses)
{
    struct Case
    {
        const char* what;
        std::vector<float> starts;
        size_t index;
        float delta;
        Swap swap;
        std::vector<float> after;
    };

    // Blocks of 4, 12 and 4 beats (of 20); each keeps its length through a swap.
    const std::vector<float> blocks{ 0.0f, 0.2f, 0.8f };
    // Reaching the next start exactly is no swap; the block has to pass it. Starts stay at their
    // block's index, so after a swap they are no longer ascending. In the last case the block of
    // length 0.6 ends at 1.0, where its neighbour ended, and so starts at 0.4, while the neighbour
    // takes over its old start, 0.2.
    const Case cases[] = {
        { "short of the next start", blocks, 0, 0.2f, Swap::none, blocks },
        { "past the next start: it ends where the next one ended", blocks, 0, 0.25f, Swap::withNext, { 0.6f, 0.0f, 0.8f } },
        { "past the previous start", blocks, 1, -0.25f, Swap::withPrevious, { 0.6f, 0.0f, 0.8f } },
        { "last block forwards", blocks, 2, 0.2f, Swap::none, blocks },
        { "first block backwards", blocks, 0, -0.5f, Swap::none, blocks },
        { "last block past the previous start", blocks, 2, -0.7f, Swap::withPrevious, { 0.0f, 0.4f, 0.2f } },
        { "past the last block, which ends with the video", blocks, 1, 0.7f, Swap::withNext, { 0.0f, 0.4f, 0.2f } },
    };

    for (const auto& c : cases)
    {
        // A copy, because moveSection changes the starts in place.
        auto starts = c.starts;
        EXPECT_EQ (moveSection (starts, c.index, c.delta), c.swap) << c.what;

        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR (starts[i], c.after[i], 1e-6f) << c.what << ", block " << i;
    }
}

TEST (SectionStripMathTest, BlocksReachTheNextStartAndTheLastTheEdge)
{
    EXPECT_EQ (blockSpan (1000.0f, 0.0f, 0.35f), juce::Range<int> (0, 350));
    EXPECT_EQ (blockSpan (1000.0f, 0.3333f, 0.6667f), juce::Range<int> (334, 666)) << "starts round up, ends down";
    EXPECT_EQ (blockSpan (1000.0f, 0.8f, std::nullopt), juce::Range<int> (800, 1000));
    EXPECT_EQ (blockSpan (1000.0f, 0.5f, 0.5f), juce::Range<int> (500, 500)) << "never negative";
    // The start, 500.4, rounds up to 501 and the end, 500.6, down to 500. The length would be -1,
    // so it is held at 0.
    EXPECT_EQ (blockSpan (1000.0f, 0.5004f, 0.5006f).getLength(), 0);
}

TEST (SectionStripMathTest, SectionUnderThePlayHeadCountsFromTheNearestWholeBeat)
{
    // Sections at beats 0, 8 and 16; at 120 bpm a second is 2 beats.
    const std::vector<double> starts{ 0.0, 8.0, 16.0 };

    struct Case
    {
        const char* what;
        double beats;
        size_t section;
    };

    // The play head is rounded to a whole beat first, then the last section starting at or before
    // that beat is chosen. So 7.5 becomes 8 and already counts as the second section.
    const Case cases[] = {
        { "3.7 s: 7.4 beats rounds to 7", 7.4, 0 },
        { "3.9 s: 7.8 beats rounds to 8, the later section", 7.8, 1 },
        { "exactly on a boundary", 8.0, 1 },
        { "half a beat before a boundary rounds away from zero", 7.5, 1 },
        { "10 s", 20.0, 2 },
        { "past the last start", 99.0, 2 },
        { "the start", 0.0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sectionAtBeat (starts, c.beats), c.section) << c.what;
}

TEST (SectionStripMathTest, SectionUnderThePlayHeadBeforeEveryStartIsTheFirstAndNoneWithoutSections)
{
    EXPECT_EQ (sectionAtBeat ({ 4.0, 8.0 }, 1.0), size_t{ 0 });
    // The starts are compared unrounded: 8.25 is still ahead of beat 8, although it would round to
    // 8 itself.
    EXPECT_EQ (sectionAtBeat ({ 0.0, 8.25 }, 8.0), size_t{ 0 }) << "a fraction after the beat is not reached yet";
    EXPECT_EQ (sectionAtBeat ({}, 3.0), std::nullopt);
}
