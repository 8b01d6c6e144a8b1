/*
 * Checks which filter choices are still offered for a set of remaining packages: tempo labels and
 * tag items. Each test picks packages by name from one small catalogue and compares the labels or
 * items returned, including their order.
 */
#include "browser/FilterAvailability.h"

#include "browser/PackageFilter.h"

#include "PackageCatalogue.h"

#include <gtest/gtest.h>

namespace
{
// The pointers refer to the catalogue's own packages and keep the order of the names, so a case
// can pass them in any order.
std::vector<Package*> pointersTo (PackageCatalogue& catalogue, const std::vector<std::string>& names)
{
    std::vector<Package*> packages;

    for (const auto& name : names)
        packages.push_back (&catalogue.named (name));

    return packages;
}

class FilterAvailabilityTest : public ::testing::Test
{
protected:
    PackageCatalogue catalogue{ {
        { "Corvane Pulse", 120, "Corvane", true, "Pop Rock;Happy" },
        { "Hip Hop Morning", 95, "Acme", true, "Hip Hop;rock" },
        { "Aurora", 89, "Acme", true, "Ambient" },
        { "Night", 140, "Acme", true, "DARK" },
        { "Out of range", 99999, "Acme", true, "" },
    } };
};
} // namespace

TEST_F (FilterAvailabilityTest, TempoLabelsOfTheRangesHoldingARemainingTempo)
{
    // A tempo of 89 is low and 140 is already high, so the upper end of the middle range is
    // exclusive. Two packages in one range give one label, labels run from low to high whatever
    // the package order, and 99999 lies in no range.
    const std::pair<std::vector<std::string>, juce::StringArray> cases[] = {
        { { "Corvane Pulse", "Hip Hop Morning" }, { "Mid (90 - 140)" } },
        { { "Aurora", "Night" }, { "Low (< 90)", "High (> 140)" } },
        { { "Night", "Aurora", "Corvane Pulse" }, { "Low (< 90)", "Mid (90 - 140)", "High (> 140)" } },
        { { "Out of range" }, {} },
        { {}, {} },
    };

    for (const auto& [names, expected] : cases)
        EXPECT_EQ (FilterAvailability::tempoLabels (pointersTo (catalogue, names), TempoRanges::standard()), expected) << names.size();
}

TEST_F (FilterAvailabilityTest, TagItemsOfferedAreExactlyThoseTheTagFilterWouldMatch)
{
    // Results keep this order. Case is ignored, so "Dark" finds the tag "DARK". An item may be
    // part of a tag but not the reverse: the tag "rock" does not offer "Pop Rock".
    const juce::StringArray genre{ "Pop Rock", "rock", "Rock", "Ambient", "Hip Hop", "Dark", "Jazz" };

    const std::pair<std::vector<std::string>, juce::StringArray> cases[] = {
        // "rock" and "Rock" select the package through its tag "Pop Rock".
        { { "Corvane Pulse" }, { "Pop Rock", "rock", "Rock" } },
        { { "Night" }, { "Dark" } },
        { { "Hip Hop Morning", "Aurora" }, { "rock", "Rock", "Ambient", "Hip Hop" } },
        { { "Out of range" }, {} },
    };

    for (const auto& [names, expected] : cases)
    {
        const auto packages = pointersTo (catalogue, names);
        const auto offered = FilterAvailability::tagItems (packages, genre);
        EXPECT_EQ (offered, expected) << names.front();

        for (const auto& item : genre)
        {
            // Asks the filter itself about each item, so the two cannot drift apart: an offered
            // item must match at least one package, and one left out must match none.
            const auto selectsOne = std::any_of (packages.begin(), packages.end(), [&item] (const Package* p)
                { return PackageFilter::tagMatches (*p, item); });
            EXPECT_EQ (offered.contains (item), selectsOne) << item;
        }
    }
}
