/*
 * Puts each package through the search, tempo, brand, status and tag tests in turn and drops it at
 * the first one it fails. The trimmed search text and the ranges behind the tempo labels do not
 * depend on the package, so they are worked out once before the loop. The result points into the
 * caller's vector and is invalidated when that vector reallocates.
 */
#include "browser/PackageFilter.h"
#include "tables/StringHelper.h"

#include <algorithm>

namespace
{
bool anyTagMatches (const Package& package, const juce::StringArray& items)
{
    return std::any_of (items.begin(), items.end(), [&package] (const juce::String& item)
        { return PackageFilter::tagMatches (package, item); });
}

bool statusAdmits (const juce::StringArray& selection, bool enabled)
{
    // With both texts selected, either state passes.
    return selection.contains (enabled ? PackageFilter::enabledStatus : PackageFilter::disabledStatus);
}
} // namespace

bool PackageFilter::tagMatches (const Package& package, const juce::String& item)
{
    // The item is sought inside the tag and not the reverse: "Pop Rock" does not match the tag
    // "Rock".
    return std::any_of (package.tagSet.begin(), package.tagSet.end(), [&item] (const std::string& tag)
        { return StringHelper::fromUtf8 (tag).containsIgnoreCase (item); });
}

std::vector<Package*> PackageFilter::apply (std::vector<Package>& packages, const TempoRanges& tempoRanges) const
{
    const auto search = searchText.trim();
    const auto selectedRanges = tempoRanges.findRanges (tempoSelection);

    const auto passes = [&] (const Package& package)
    {
        if (search.isNotEmpty() && !StringHelper::fromUtf8 (package.name).containsIgnoreCase (search))
            return false;

        // Looks at the selection, not at the ranges found: if none of its labels names a range,
        // selectedRanges is empty and no package passes.
        if (!tempoSelection.isEmpty() && !tempoRanges.containsAny (selectedRanges, package.tempo))
            return false;

        if (!brandSelection.isEmpty() && !brandSelection.contains (StringHelper::fromUtf8 (package.brand)))
            return false;

        if (!statusSelection.isEmpty() && !statusAdmits (statusSelection, package.state))
            return false;

        // all_of is true for an empty list, so having no tag categories restricts nothing.
        return std::all_of (tagSelections.begin(), tagSelections.end(), [&package] (const juce::StringArray& selection)
            { return selection.isEmpty() || anyTagMatches (package, selection); });
    };

    std::vector<Package*> result;

    for (auto& package : packages)
        if (passes (package))
            result.push_back (&package);

    return result;
}
