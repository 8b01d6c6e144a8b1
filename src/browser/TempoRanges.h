#pragma once

#include "browser/TempoRange.h"

#include <vector>

/**
    The ranges of the browser's tempo filter and the texts its "BPM" button shows.

    Each range runs from its minBpm (inclusive) to the next range's minBpm (exclusive); the last
    one ends below lastUpperBound. The labels are what the user ticks, so the filter finds a range
    by its label. A plain value, read on the message thread.

    Invariant: at least two ranges, in ascending minBpm.
*/
class TempoRanges
{
public:
    explicit TempoRanges (std::vector<TempoRange> ascendingRanges);

    /** The browser's ranges: "Low" from 0, "Mid" from 90, "High" from 140. */
    static TempoRanges standard();

    /** One label per range, in range order: "Low (< 90)", "Mid (90 - 140)", "High (> 140)". */
    juce::StringArray getLabels() const;

    /** The exclusive upper bound of the range at the index. */
    int getUpperBound (size_t index) const;

    /** True when the tempo lies inside the range at the index. */
    bool contains (size_t index, int tempo) const;

    /**
        The indexes of the ranges whose labels the selection names (compared without regard to
        case), in selection order. A text that names no range is skipped rather than trusted.
    */
    std::vector<size_t> findRanges (const juce::StringArray& selectedLabels) const;

    /** True when the tempo lies inside one of the ranges at the indexes. */
    bool containsAny (const std::vector<size_t>& indexes, int tempo) const;

    /** The end of the last range, exclusive. */
    static constexpr int lastUpperBound = 99999;

    std::vector<TempoRange> ranges;
};
