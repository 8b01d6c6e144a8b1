/*
 * Turns section starts, given as fractions or beats, into block extents, snapped boundaries,
 * swapped neighbours and the section under the play head. The functions keep no state; moveSection
 * alone changes its input, the list of starts. It makes at most one swap per call.
 */
#include "timeline/SectionStripMath.h"

#include <algorithm>
#include <cmath>

namespace SectionStripMath
{
juce::Range<int> blockSpan (float stripWidth, float startRatio, std::optional<float> nextStartRatio)
{
    const auto x = (int) std::ceil (stripWidth * startRatio);
    const auto right = nextStartRatio ? (int) std::floor (stripWidth * *nextStartRatio) : (int) stripWidth;
    // Two starts within one pixel would give a negative width: at 25.1 and 25.9 the block starts
    // at 26 but ends at 25, so it becomes empty.
    return { x, x + std::max (0, right - x) };
}

SnappedBoundary snapBoundary (const BeatGrid& grid, float pointerRatio, std::optional<float> previousStart, std::optional<float> nextStart)
{
    constexpr int32_t minimumBeats = 2;
    const auto ratio = pointerRatio < 0.0f ? 0.0f : std::min (1.0f, pointerRatio);
    auto beats = grid.toBeats (ratio);
    auto lowest = 0;

    if (previousStart)
    {
        lowest = std::max (0, grid.toBeats (*previousStart));
        beats = std::max (beats, grid.toBeats (*previousStart) + minimumBeats);
    }

    const auto end = nextStart ? grid.toBeats (*nextStart) : grid.toBeats (1.0);
    // The order of the bounds decides which one wins. With neighbours at beats 8 and 11, a pointer
    // at 9 goes to 10, then back to 9. With the next start at 9 it goes to 10, 7 and finally 8.
    beats = std::min (beats, end - minimumBeats);

    // Neighbours closer than 4 beats leave no room for both bounds; keeping the order matters more.
    beats = std::max (beats, lowest);

    return { beats, ScoreTime::fromWholeBeats (beats), grid.ratioOfBeats (beats) };
}

Swap moveSection (std::vector<float>& starts, size_t index, float delta)
{
    const auto count = starts.size();
    const auto start = starts[index];
    const auto dragged = start + delta;
    const auto startAfter = [&] (size_t i)
    { return i + 1 < count ? starts[i + 1] : 1.0f; };

    if (index + 1 < count && dragged > starts[index + 1])
    {
        // The length is taken before the starts are overwritten. Dragging the first of 0, 0.3, 0.6
        // by 0.4 gives 0.3, 0, 0.6.
        const auto length = starts[index + 1] - start;
        const auto end = startAfter (index + 1);
        starts[index + 1] = start;
        starts[index] = end - length;
        return Swap::withNext;
    }

    if (index > 0 && dragged < starts[index - 1])
    {
        const auto previousLength = start - starts[index - 1];
        const auto end = startAfter (index);
        starts[index] = starts[index - 1];
        starts[index - 1] = end - previousLength;
        return Swap::withPrevious;
    }

    return Swap::none;
}

std::optional<size_t> sectionAtBeat (const std::vector<double>& startsInBeats, double playHeadBeats)
{
    if (startsInBeats.empty())
        return std::nullopt;

    const auto beat = std::round (playHeadBeats);
    const auto count = startsInBeats.size();

    // Where sections share a start, the last of them is found, because the next start must lie
    // beyond the beat.
    for (size_t i = 0; i < count; ++i)
        if (startsInBeats[i] <= beat && (i + 1 == count || startsInBeats[i + 1] > beat))
            return i;

    return size_t{ 0 };
}
} // namespace SectionStripMath
