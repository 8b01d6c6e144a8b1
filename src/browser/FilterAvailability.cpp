/*
 * Narrows a filter's choices to those that at least one of the given packages satisfies. Both
 * functions walk the choices rather than the packages, so the answer keeps the order of the
 * choices, does not repeat one that several packages match, and is empty when there are no
 * packages.
 */
#include "browser/FilterAvailability.h"

#include "browser/PackageFilter.h"

#include <algorithm>

namespace FilterAvailability
{
juce::StringArray tempoLabels (const std::vector<Package*>& packages, const TempoRanges& tempoRanges)
{
    const auto labels = tempoRanges.getLabels();
    juce::StringArray available;

    for (size_t i = 0; i < tempoRanges.ranges.size(); ++i)
    {
        const auto holdsOne = std::any_of (packages.begin(), packages.end(), [&] (const Package* package)
            { return tempoRanges.contains (i, package->tempo); });

        // getLabels gives one label per range, so the range's index finds its label as well.
        if (holdsOne)
            available.add (labels[(int) i]);
    }

    return available;
}

juce::StringArray tagItems (const std::vector<Package*>& packages, const juce::StringArray& items)
{
    juce::StringArray available;

    for (const auto& item : items)
    {
        const auto selectsOne = std::any_of (packages.begin(), packages.end(), [&item] (const Package* package)
            { return PackageFilter::tagMatches (*package, item); });

        if (selectsOne)
            available.add (item);
    }

    return available;
}
} // namespace FilterAvailability
