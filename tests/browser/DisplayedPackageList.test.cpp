/*
 * Checks how the list of packages on show is built: filtered, sorted and closed with a feedback
 * row, plus the text for the result count. The lists hold pointers into the catalogue's packages,
 * so the catalogue must outlive them and must not be resized meanwhile.
 */
#include "browser/DisplayedPackageList.h"

#include "PackageCatalogue.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

TEST (DisplayedPackageList, BrandPackagesFirstThenByNameWithoutRegardToCase)
{
    // The brand word counts anywhere in a name but only in its exact case, so the all-capital and
    // the lower-case spellings are sorted among the other names. The brand field of the three echo
    // entries only serves to tell them apart after sorting.
    PackageCatalogue catalogue ({
        { "Aurora", 100, "", true, "" },
        { "ECHO", 100, "first echo", true, "" },
        { "corvane pulse", 100, "", true, "" },
        { "beta", 100, "", true, "" },
        { "Zenith Corvane", 100, "", true, "" },
        { "echo", 100, "second echo", true, "" },
        { "Alpha", 100, "", true, "" },
        { "CORVANE", 100, "", true, "" },
        { "Corvane Pulse", 100, "", true, "" },
        { "Echo", 100, "third echo", true, "" },
    });

    std::vector<Package*> list;

    for (auto& package : catalogue.packages)
        list.push_back (&package);

    DisplayedPackageList::sort (list);

    EXPECT_EQ (namesOf (list), (Names{ "Corvane Pulse", "Zenith Corvane", "Alpha", "Aurora", "beta", "CORVANE", "corvane pulse", "ECHO", "echo", "Echo" }));
    EXPECT_EQ (list[7]->brand, "first echo") << "names equal but for case keep the library's order";
    EXPECT_EQ (list[9]->brand, "third echo");
}

TEST (DisplayedPackageList, ResultCountTexts)
{
    const std::pair<size_t, const char*> cases[] = { { 0, "No Result" }, { 1, "1 Result" }, { 2, "2 Results" }, { 12, "12 Results" } };

    for (const auto& [count, text] : cases)
        EXPECT_EQ (DisplayedPackageList::resultCountText (count), text);
}

TEST (DisplayedPackageList, FeedbackRowAlwaysEndsTheList)
{
    PackageCatalogue catalogue ({ { "Beta", 95, "Acme", true, "" }, { "Alpha", 120, "Acme", false, "" } });
    // The feedback row is recognised by its address, so its empty content does not matter.
    Package feedbackRow (nlohmann::json{});
    const auto ranges = TempoRanges::standard();

    const auto all = DisplayedPackageList::make (&catalogue.packages, {}, ranges, feedbackRow);
    // Stops the test here on a wrong size, because the next lines index the first two entries.
    ASSERT_EQ (all.size(), 3u);
    EXPECT_EQ (namesOf ({ all[0], all[1] }), (Names{ "Alpha", "Beta" }));
    EXPECT_EQ (all.back(), &feedbackRow);

    PackageFilter nothingPasses;
    nothingPasses.searchText = "zzz";
    // A filter that nothing passes, a null library and an empty one all give the same list: the
    // feedback row alone.
    EXPECT_EQ (DisplayedPackageList::make (&catalogue.packages, nothingPasses, ranges, feedbackRow), std::vector<Package*>{ &feedbackRow });
    EXPECT_EQ (DisplayedPackageList::make (nullptr, {}, ranges, feedbackRow), std::vector<Package*>{ &feedbackRow });

    std::vector<Package> none;
    EXPECT_EQ (DisplayedPackageList::make (&none, {}, ranges, feedbackRow), std::vector<Package*>{ &feedbackRow });
}
