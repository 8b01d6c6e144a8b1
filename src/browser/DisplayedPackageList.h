#pragma once

#include "browser/PackageFilter.h"

#include <vector>

/**
    The list the browser shows: the packages that pass the filter, brand packages first, then
    by name, followed by the feedback row; and the result-count text above it. Plain functions
    of the message thread.
*/
namespace DisplayedPackageList
{
/** Names holding this word, spelt exactly so, come first. */
constexpr const char* brandWord = "Corvane";

/**
    Stable sort: packages whose name holds brandWord first; otherwise by name without regard to
    case; ties keep their order.
*/
void sort (std::vector<Package*>& packages);

/** "No Result", "1 Result" or the count followed by " Results". */
juce::String resultCountText (size_t packageCount);

/**
    The packages of the list (none when it is null) that pass the filter, sorted, then the
    feedback row, which always ends the result.
*/
std::vector<Package*> make (std::vector<Package>* packages, const PackageFilter& filter, const TempoRanges& tempoRanges, Package& feedbackRow);
} // namespace DisplayedPackageList
