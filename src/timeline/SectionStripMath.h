#pragma once

#include "timeline/BeatGrid.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/**
    The arithmetic of the section strip, apart from its views: where a block lies, where a dragged
    boundary snaps to, and how a dragged block changes place with its neighbours. Starts are
    fractions of the video's length, in time order.
*/
namespace SectionStripMath
{
/** A block's horizontal extent in a strip of the width: from its start, rounded up, to the next
    block's start, rounded down (or the strip's end for the last block); never negative. */
juce::Range<int> blockSpan (float stripWidth, float startRatio, std::optional<float> nextStartRatio);

/** Where a dragged boundary lands: in whole beats, as a musical time and as a fraction. */
struct SnappedBoundary
{
    int32_t beats = 0;
    ScoreTime time;
    double ratio = 0.0;
};

/**
    Snaps the pointer's fraction of the strip to a whole beat for the start of a section, keeping
    it 2 beats after the previous start and 2 beats before the next start (or the video's end);
    the end bound wins when both cannot hold. Where even that would cross the previous start or
    go below 0, the boundary stops there: sections never change order.
*/
SnappedBoundary snapBoundary (const BeatGrid& grid, float pointerRatio, std::optional<float> previousStart, std::optional<float> nextStart);

/** Which neighbour a dragged block changed place with. */
enum class Swap
{
    none,
    withNext,
    withPrevious
};

/**
    A block dragged by delta (a fraction of the strip) changes place with its neighbour once its
    dragged start passes the neighbour's start; both keep their lengths. Changes the two starts in
    place; the list is then no longer in time order.
*/
Swap moveSection (std::vector<float>& starts, size_t index, float delta);

/**
    The section under a play head at the given beat: the last one whose start (in beats) is at or
    before the nearest whole beat (halves away from zero), so a play head less than half a beat
    before a boundary already counts as on the later section; the first section when the play
    head lies before every start. None without sections. Starts are in time order.
*/
std::optional<size_t> sectionAtBeat (const std::vector<double>& startsInBeats, double playHeadBeats);
} // namespace SectionStripMath
