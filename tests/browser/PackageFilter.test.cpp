/*
 * Checks which packages a filter lets through and in what order, over one list of nine packages. A
 * case passes through shown(), which applies the filter with the standard tempo ranges, sorts the
 * pointers that come back and turns them into names, so the expected lists are in display order.
 * One further test leaves out the sort and sees the order of the library. The results point into
 * the catalogue, so a catalogue has to outlive what a filter returned from it.
 */
#include "browser/DisplayedPackageList.h"

#include "PackageCatalogue.h"

#include <gtest/gtest.h>

namespace
{
/** Brand word in two spellings, mixed-case names, a tempo on every range boundary, brands that
    differ only in case, tags with case variants and several words, and disabled packages.
*/
const std::vector<PackageCatalogue::Entry> fixture = {
    { "Corvane Pulse", 120, "Corvane", true, "Pop Rock;Happy" },
    { "corvane pulse", 90, "corvane", true, "rock" },
    { "Aurora", 89, "Acme", true, "Ambient;Dreamy" },
    { "Dark AMBIENT Pads", 139, "Acme", false, "ambient;Dark" },
    { "alpha", 140, "acme", true, "Hip Hop" },
    { "Beta", 99998, "Acme", true, "ROCK;Hip Hop" },
    { "Zenith Corvane", 99999, "Corvane", false, "Happy" },
    { "Minus", -1, "Other", true, "" },
    { "Gamma", 0, "Other", true, "Pop" },
};

// The catalogue is taken by non-const reference because the result holds pointers to its packages.
// Sorting here keeps the expected names independent of the fixture's order.
std::vector<std::string> shown (PackageCatalogue& catalogue, const PackageFilter& filter)
{
    auto result = filter.apply (catalogue.packages, TempoRanges::standard());
    DisplayedPackageList::sort (result);
    return namesOf (result);
}

// Naming the type through Same keeps the compiler from deducing Field from the value. Field then
// comes from the member pointer alone, which is what lets a caller pass a braced list such as {
// "Acme" } as the value.
template <typename T>
struct Same
{
    using Type = T;
};

/** A filter with one field set: with (&PackageFilter::tempoSelection, { "Low (< 90)" }). */
template <typename Field>
PackageFilter with (Field PackageFilter::*field, typename Same<Field>::Type value)
{
    // The other fields keep their defaults, and a default filter admits all nine packages, so a
    // case measures the one field it sets.
    PackageFilter filter;
    filter.*field = std::move (value);
    return filter;
}

constexpr auto search = &PackageFilter::searchText;
constexpr auto tempo = &PackageFilter::tempoSelection;
constexpr auto brand = &PackageFilter::brandSelection;
constexpr auto status = &PackageFilter::statusSelection;
constexpr auto tags = &PackageFilter::tagSelections;

using Names = std::vector<std::string>;
} // namespace

// The first case fixes the display order: the brand spelled exactly "Corvane" comes first, then
// the rest by name without regard to case. "corvane pulse" has the brand "corvane" and so stands
// between "Beta" and "Dark AMBIENT Pads".
TEST (PackageFilter, EachFilterAloneAndAllTogether)
{
    PackageCatalogue catalogue (fixture);

    // All five fields together leave one package: "Dark AMBIENT Pads" has an "a" in its name, 139
    // is still below 140, its brand is exactly "Acme", it is disabled, and its tag "ambient"
    // contains "AMB".
    PackageFilter everything;
    everything.searchText = "a";
    everything.tempoSelection = { "Mid (90 - 140)" };
    everything.brandSelection = { "Acme" };
    everything.statusSelection = { "Disabled" };
    everything.tagSelections = { { "AMB" } };

    // The tempos 89, 90, 139, 140 and 99998 fall into Low, Mid, Mid, High and High, while -1 and
    // 99999 lie in no range, so "Minus" and "Zenith Corvane" are missing from the tempo cases. A
    // selection of unknown labels alone admits nothing, whereas an empty selection admits
    // everything. An empty tag category restricts nothing either.
    const std::pair<PackageFilter, Names> cases[] = {
        { {}, { "Corvane Pulse", "Zenith Corvane", "alpha", "Aurora", "Beta", "corvane pulse", "Dark AMBIENT Pads", "Gamma", "Minus" } },

        // Search: names only, without regard to case, trimmed.
        { with (search, "ambient"), { "Dark AMBIENT Pads" } },
        { with (search, "  corvane "), { "Corvane Pulse", "Zenith Corvane", "corvane pulse" } },
        { with (search, " \t "), { "Corvane Pulse", "Zenith Corvane", "alpha", "Aurora", "Beta", "corvane pulse", "Dark AMBIENT Pads", "Gamma", "Minus" } },
        { with (search, "Acme"), {} },

        // Tempo: every boundary, ranges as alternatives, labels without regard to case.
        { with (tempo, { "Low (< 90)" }), { "Aurora", "Gamma" } },
        { with (tempo, { "Mid (90 - 140)" }), { "Corvane Pulse", "corvane pulse", "Dark AMBIENT Pads" } },
        { with (tempo, { "High (> 140)" }), { "alpha", "Beta" } },
        { with (tempo, { "high (> 140)", "Low (< 90)" }), { "alpha", "Aurora", "Beta", "Gamma" } },
        { with (tempo, { "Fast (> 200)" }), {} },
        { with (tempo, { "Fast (> 200)", "Low (< 90)" }), { "Aurora", "Gamma" } },

        // Brand: exact.
        { with (brand, { "Acme" }), { "Aurora", "Beta", "Dark AMBIENT Pads" } },
        { with (brand, { "Corvane" }), { "Corvane Pulse", "Zenith Corvane" } },
        { with (brand, { "Acme", "acme" }), { "alpha", "Aurora", "Beta", "Dark AMBIENT Pads" } },

        // Status: exact texts; both admit everything.
        { with (status, { "Enabled" }), { "Corvane Pulse", "alpha", "Aurora", "Beta", "corvane pulse", "Gamma", "Minus" } },
        { with (status, { "Disabled" }), { "Zenith Corvane", "Dark AMBIENT Pads" } },
        { with (status, { "Disabled", "Enabled" }), { "Corvane Pulse", "Zenith Corvane", "alpha", "Aurora", "Beta", "corvane pulse", "Dark AMBIENT Pads", "Gamma", "Minus" } },
        { with (status, { "enabled" }), {} },

        // Tags: an item inside a tag, without regard to case; items of a category or, categories and.
        { with (tags, { { "Rock" } }), { "Corvane Pulse", "Beta", "corvane pulse" } },
        { with (tags, { { "rock", "Dreamy" } }), { "Corvane Pulse", "Aurora", "Beta", "corvane pulse" } },
        { with (tags, { { "Rock" }, { "Hip Hop" } }), { "Beta" } },
        { with (tags, { { "Rock" }, {} }), { "Corvane Pulse", "Beta", "corvane pulse" } },
        { with (tags, { { "hop" } }), { "alpha", "Beta" } },
        { with (tags, { { "Pop Rock" } }), { "Corvane Pulse" } },

        { everything, { "Dark AMBIENT Pads" } },
    };

    // The cases share one assertion, so the message spells out the filter to tell which of them
    // failed.
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ (shown (catalogue, filter), expected)
            << "search '" << filter.searchText << "', tempo " << filter.tempoSelection.joinIntoString ("|")
            << ", brand " << filter.brandSelection.joinIntoString ("|") << ", status " << filter.statusSelection.joinIntoString ("|")
            << ", " << filter.tagSelections.size() << " tag selections";
}

TEST (PackageFilter, KeepsTheOrderOfTheLibraryBeforeSorting)
{
    PackageCatalogue catalogue (fixture);

    // "Beta" comes last because it stands after both Corvane packages in the fixture; the display
    // sort would have put it before "corvane pulse".
    EXPECT_EQ (namesOf (with (tags, { { "rock" } }).apply (catalogue.packages, TempoRanges::standard())),
        (Names{ "Corvane Pulse", "corvane pulse", "Beta" }));
}
