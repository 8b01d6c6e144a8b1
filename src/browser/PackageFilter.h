#pragma once

#include "browser/TempoRanges.h"
#include "engine/Package.h"

#include <vector>

/**
    The browser's search text and filter selections, and the test that decides which packages
    pass them.

    A selection holds item texts as the filter buttons show them; an empty one restricts
    nothing. Tag selections hold one entry per tag-category button (empty ones included): the
    items of one category are alternatives, every category must be satisfied. A plain value;
    message thread.
*/
struct PackageFilter
{
    /** Matched against package names without regard to case; white space at either end is ignored. */
    juce::String searchText;
    std::vector<juce::StringArray> tagSelections;
    /** Labels of TempoRanges::getLabels. */
    juce::StringArray tempoSelection;
    /** Brands, compared exactly. */
    juce::StringArray brandSelection;
    /** enabledStatus and/or disabledStatus. */
    juce::StringArray statusSelection;

    static constexpr const char* enabledStatus = "Enabled";
    static constexpr const char* disabledStatus = "Disabled";

    //==============================================================================
    /** Pointers to the packages that pass every test, in the order of the list. */
    std::vector<Package*> apply (std::vector<Package>& packages, const TempoRanges& tempoRanges) const;

    /** True when the item occurs, without regard to case, inside one of the package's tags
        ("Rock" matches "Pop Rock").
    */
    static bool tagMatches (const Package& package, const juce::String& item);
};
