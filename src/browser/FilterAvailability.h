#pragma once

#include "browser/TempoRanges.h"

#include <vector>

class Package;

/**
    Which items of a filter button can still select packages, given the packages that pass every
    other filter: what the button's check list offers. Plain functions of the message thread.
*/
namespace FilterAvailability
{
/** The labels of the ranges that hold the tempo of one of the packages, in range order. */
juce::StringArray tempoLabels (const std::vector<Package*>& packages, const TempoRanges& tempoRanges);

/** The items that select one of the packages, with the tag filter's own test
    (PackageFilter::tagMatches), in item order.
*/
juce::StringArray tagItems (const std::vector<Package*>& packages, const juce::StringArray& items);
} // namespace FilterAvailability
