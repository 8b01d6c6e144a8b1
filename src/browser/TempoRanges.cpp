/*
 * Turns an ascending list of lower bounds into labelled tempo ranges, and ticked labels back into
 * range indexes. A range does not store its upper bound, which is read from its successor, so the
 * order of the list matters. The lookup rebuilds the labels with the function that produced them,
 * so a change of wording there reaches both sides.
 */
#include "browser/TempoRanges.h"

#include <algorithm>

TempoRanges::TempoRanges (std::vector<TempoRange> ascendingRanges)
    : ranges (std::move (ascendingRanges))
{
    // The labels of the first and last ranges name their neighbours' bounds.
    jassert (ranges.size() > 1);
}

TempoRanges TempoRanges::standard()
{
    return TempoRanges ({ { 0, "Low" }, { 90, "Mid" }, { 140, "High" } });
}

juce::StringArray TempoRanges::getLabels() const
{
    juce::StringArray labels;
    const auto count = ranges.size();

    for (size_t i = 0; i < count; ++i)
    {
        const auto& range = ranges[i];

        // The count check keeps a lone range from reading ranges[1]; it takes the next branch
        // instead.
        if (i == 0 && count > 1)
            labels.add (range.name + " (< " + juce::String (ranges[1].minBpm) + ")");
        else if (i == count - 1)
            labels.add (range.name + " (> " + juce::String (range.minBpm) + ")");
        else
            labels.add (range.name + " (" + juce::String (range.minBpm) + " - " + juce::String (ranges[i + 1].minBpm) + ")");
    }

    return labels;
}

int TempoRanges::getUpperBound (size_t index) const
{
    // With the standard ranges, index 0 ends at 90, while index 2 has no successor and ends at
    // 99999.
    return index + 1 < ranges.size() ? ranges[index + 1].minBpm : lastUpperBound;
}

bool TempoRanges::contains (size_t index, int tempo) const
{
    // The index is checked before it is used. A tempo on a bound belongs to the upper range: 90 is
    // outside "Low" and inside "Mid".
    return index < ranges.size() && ranges[index].minBpm <= tempo && tempo < getUpperBound (index);
}

std::vector<size_t> TempoRanges::findRanges (const juce::StringArray& selectedLabels) const
{
    const auto labels = getLabels();
    std::vector<size_t> indexes;

    // A label selected twice gives its index twice, which makes no difference to containsAny.
    for (const auto& selected : selectedLabels)
        if (const auto index = labels.indexOf (selected, true); index >= 0)
            indexes.push_back ((size_t) index);

    return indexes;
}

bool TempoRanges::containsAny (const std::vector<size_t>& indexes, int tempo) const
{
    return std::any_of (indexes.begin(), indexes.end(), [this, tempo] (size_t index)
        { return contains (index, tempo); });
}
