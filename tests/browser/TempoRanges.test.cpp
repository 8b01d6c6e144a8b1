/*
 * Checks how tempo ranges, given as lower bounds with names, build their labels, hold tempos and
 * are found again by label. The standard ranges serve throughout, with one list of negative bounds
 * for the labels.
 */
#include "browser/TempoRanges.h"

#include <gtest/gtest.h>

TEST (TempoRanges, LabelsNameTheNeighbouringBounds)
{
    EXPECT_EQ (TempoRanges::standard().getLabels(), juce::StringArray ("Low (< 90)", "Mid (90 - 140)", "High (> 140)"));

    // A label takes its upper bound from the next range: "Below" starts at -50 and the next range
    // at 10, giving "-50 - 10". The first shows just that upper bound, the last its own lower one.
    const TempoRanges negative ({ { -100, "Deep" }, { -50, "Below" }, { 10, "Above" }, { 60, "Top" } });
    EXPECT_EQ (negative.getLabels(), juce::StringArray ("Deep (< -50)", "Below (-50 - 10)", "Above (10 - 60)", "Top (> 60)"));
}

TEST (TempoRanges, EachTempoFallsInAtMostOneRange)
{
    const auto ranges = TempoRanges::standard();

    // Expected index of the range holding the tempo; -1 for none.
    const std::pair<int, int> cases[] = {
        { -1, -1 }, { 0, 0 }, { 89, 0 }, { 90, 1 }, { 139, 1 }, { 140, 2 }, { 99998, 2 }, { 99999, -1 }, { 250000, -1 }
    };

    // Asking all three ranges about a tempo also catches overlaps: 90 must be in range 1 and not
    // in range 0.
    for (const auto& [tempo, expected] : cases)
        for (size_t index = 0; index < 3; ++index)
            EXPECT_EQ (ranges.contains (index, tempo), (int) index == expected) << "tempo " << tempo << ", range " << index;

    EXPECT_FALSE (ranges.contains (3, 100)) << "an index past the ranges holds nothing";
}

TEST (TempoRanges, SelectedLabelsAreFoundWithoutRegardToCaseAndUnknownOnesSkipped)
{
    const auto ranges = TempoRanges::standard();

    // The indices follow the order of the selection, not of the ranges.
    EXPECT_EQ (ranges.findRanges ({ "High (> 140)", "low (< 90)" }), (std::vector<size_t>{ 2, 0 }));
    EXPECT_EQ (ranges.findRanges ({ "Fast (> 200)", "MID (90 - 140)", "" }), (std::vector<size_t>{ 1 }));
    EXPECT_TRUE (ranges.findRanges ({ "Mid (90 - 139)" }).empty());
    EXPECT_TRUE (ranges.findRanges ({}).empty());

    // 140 is the first tempo of range 2, while 100 lies in range 1, which is not among those
    // asked.
    EXPECT_TRUE (ranges.containsAny ({ 0, 2 }, 140));
    EXPECT_FALSE (ranges.containsAny ({ 0, 2 }, 100));
    EXPECT_FALSE (ranges.containsAny ({}, 100));
}
