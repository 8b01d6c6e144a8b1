/*
 * Builds the rows of a list by filtering pointers into the caller's packages, sorting them and
 * appending one extra row. The result owns nothing, so it stays usable only while the caller's
 * vector is not resized and the feedback row lives.
 */
#include "browser/DisplayedPackageList.h"

#include <algorithm>

namespace DisplayedPackageList
{
namespace
{
    bool hasBrandWord (const Package& package)
    {
        return package.name.find (brandWord) != std::string::npos;
    }

    juce::String nameOf (const Package& package)
    {
        return juce::String::fromUTF8 (package.name.data(), (int) package.name.size());
    }
} // namespace

void sort (std::vector<Package*>& packages)
{
    std::stable_sort (packages.begin(), packages.end(), [] (const Package* a, const Package* b)
        {
            const auto aBrand = hasBrandWord (*a);

            // Decides only when exactly one of the two names holds the word; returning aBrand then
            // puts that package first.
            if (aBrand != hasBrandWord (*b))
                return aBrand;

            return nameOf (*a).compareIgnoreCase (nameOf (*b)) < 0; });
}

juce::String resultCountText (size_t packageCount)
{
    if (packageCount == 0)
        return "No Result";

    if (packageCount == 1)
        return "1 Result";

    return juce::String ((juce::uint64) packageCount) + " Results";
}

std::vector<Package*> make (std::vector<Package>* packages, const PackageFilter& filter, const TempoRanges& tempoRanges, Package& feedbackRow)
{
    std::vector<Package*> result;

    if (packages != nullptr)
        result = filter.apply (*packages, tempoRanges);

    sort (result);
    // Added after the sort, so its name cannot move it up the list; the size of the result
    // therefore counts it too.
    result.push_back (&feedbackRow);
    return result;
}
} // namespace DisplayedPackageList
