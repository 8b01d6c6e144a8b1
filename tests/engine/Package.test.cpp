/*
 * Checks how a package is read from a catalogue element and how it then names its folder, sorts
 * its tags, moves, and loads the loudness of its samples. Absent and null keys give defaults,
 * while a value of the wrong type or a number beyond int throws. The package owns its sonic logo
 * and preview, but samples and fxPacks hold plain pointers to objects that each test has to keep
 * alive.
 */
#include "TemporaryFolder.h"
#include "engine/FXPack.h"
#include "engine/Package.h"

#include <gtest/gtest.h>

namespace
{
void expectDefaults (const Package& package)
{
    EXPECT_EQ (package.id, 0);
    EXPECT_EQ (package.tempo, 0);
    EXPECT_EQ (package.weight, 0);
    EXPECT_FALSE (package.state);
    EXPECT_TRUE (package.name.empty() && package.brand.empty() && package.imageName.empty() && package.isrc.empty());
    EXPECT_TRUE (package.introParts.empty() && package.climaxParts.empty() && package.tags.empty());
    EXPECT_TRUE (package.fxPackIds.empty() && package.samples.empty() && package.fxPacks.empty());
    EXPECT_EQ (package.preview, nullptr);
    // A package without a logo still has a logo object with an empty name, whereas a missing
    // preview is null. The ASSERT leaves this helper before the next line could dereference a null
    // pointer.
    ASSERT_NE (package.sonicLogo, nullptr);
    EXPECT_TRUE (package.sonicLogo->name.empty());
    EXPECT_TRUE (package.image.isNull());
}

// Only a type_error is caught. Malformed JSON raises a different exception, which escapes and
// fails the test, so a typing slip in an element can't pass as the expected refusal.
void expectTypeError (const std::string& element)
{
    try
    {
        Package package (nlohmann::json::parse (element));
        ADD_FAILURE() << element << " should not read";
    }
    catch (const nlohmann::json::type_error& error)
    {
        // 302 is the JSON library's id for a value whose type doesn't fit the one asked for.
        EXPECT_EQ (error.id, 302) << element;
    }
}
} // namespace

TEST (Package, readsEveryKeyOfTheCatalogueElement)
{
    const Package package (nlohmann::json::parse (R"({
        "name": "Fixture", "id": 101, "tempo": 120.7, "brand": "Brand", "introParts": "A;;B;",
        "climaxParts": "C", "sonicLogo": "logo.wav", "preview": "preview.wav", "imageName": "cover.png",
        "isrc": "XX-000", "state": true, "tags": "calm;bright", "weight": 5, "fxPackIds": [900, 7],
        "imageUrl": "ignored", "unknown": [1, 2]
    })"));

    EXPECT_EQ (package.name, "Fixture");
    EXPECT_EQ (package.id, 101);
    // Fractions are cut off, not rounded: 120.7 becomes 120.
    EXPECT_EQ (package.tempo, 120);
    EXPECT_EQ (package.brand, "Brand");
    // Empty pieces between semicolons are dropped, so "A;;B;" gives two names and not four.
    EXPECT_EQ (package.introParts, (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ (package.climaxParts, (std::vector<std::string> { "C" }));
    EXPECT_EQ (package.sonicLogo->name, "logo.wav");
    // Only the preview takes over the package's id; the sonic logo keeps -1.
    EXPECT_EQ (package.sonicLogo->packageId, -1);
    ASSERT_NE (package.preview, nullptr);
    EXPECT_EQ (package.preview->name, "preview.wav");
    EXPECT_EQ (package.preview->packageId, 101);
    EXPECT_EQ (package.imageName, "cover.png");
    // The element does contain "imageUrl", but the key isn't read.
    EXPECT_TRUE (package.imageUrl.empty());
    EXPECT_EQ (package.isrc, "XX-000");
    EXPECT_TRUE (package.state);
    EXPECT_EQ (package.tags, (std::vector<std::string> { "calm", "bright" }));
    EXPECT_EQ (package.weight, 5);
    EXPECT_EQ (package.fxPackIds, (std::vector<int> { 900, 7 }));
}

TEST (Package, missingOrNullKeysGiveDefaults)
{
    // Elements that aren't objects count as having no keys. In the last row an empty preview name
    // creates no preview, and ";;" holds no part name.
    const char* elements[] = {
        "null",
        "{}",
        "[1, 2]",
        R"({ "name": null, "id": null, "tempo": null, "brand": null, "introParts": null, "climaxParts": null,
             "sonicLogo": null, "preview": null, "imageName": null, "isrc": null, "state": null, "tags": null,
             "weight": null, "fxPackIds": null })",
        R"({ "preview": "", "introParts": ";;", "tags": "" })",
    };

    for (const auto* element : elements)
    {
        // Failures inside expectDefaults() point at the helper's lines, so the trace is what tells
        // which element was being read.
        SCOPED_TRACE (element);
        expectDefaults (Package (nlohmann::json::parse (element)));
    }
}

TEST (Package, wrongTypedKeysRaiseTheJsonTypeError)
{
    for (const auto* element : {
             R"({ "tempo": "120" })",
             R"({ "state": 1 })",
             R"({ "name": 5 })",
             R"({ "fxPackIds": "900;7" })",
             R"({ "fxPackIds": ["900"] })",
             R"({ "preview": true })",
             R"({ "tags": ["a"] })",
         })
        expectTypeError (element);
}

TEST (Package, fxPackIdsBeyondTheIntRangeAreRefusedLikeOtherNumbers)
{
    // 2.9 is cut to 2, and 2147483647 is the largest int, which must still pass. Below,
    // -2147483649 is one less than the smallest int.
    EXPECT_EQ (Package (nlohmann::json::parse (R"({ "fxPackIds": [2.9, -7, 2147483647] })")).fxPackIds,
               (std::vector<int> { 2, -7, 2147483647 }));

    for (const auto* element : {
             R"({ "fxPackIds": [1, 1e20] })",
             R"({ "fxPackIds": [3000000000] })",
             R"({ "fxPackIds": [-2147483649] })",
             R"({ "id": 1e20 })",
         })
        EXPECT_THROW (Package (nlohmann::json::parse (element)), std::out_of_range) << element;
}

TEST (Package, folderNamesAreTheIdsInDecimal)
{
    struct Case
    {
        int id;
        juce::String package, fxPack;
    };

    const Case cases[] = { { 101, "101", "FX_101" }, { -4, "-4", "FX_-4" }, { 0, "0", "FX_0" } };

    for (const auto& c : cases)
    {
        auto package = Package (nlohmann::json { { "id", c.id } });
        // Reads the name through the base class, to check what a caller gets who knows only
        // AssetPackBase.
        const AssetPackBase& base = package;
        EXPECT_EQ (base.getFolderName(), c.package);
        EXPECT_EQ (FXPack ("fx", c.id, 0, true).getFolderName(), c.fxPack);
    }
}

// A word in several collections belongs to the first one in the map's key order, not to the lowest
// id: "calm" goes to Mood (2) although Zeta has id 0. The tags are then ordered by that id, so
// Genre (1) comes before Mood. Within a collection the original order and repeated words are kept,
// as in rock, shared, rock.
TEST (Package, sortTagListOrdersByCollectionIdWithUnlistedWordsLast)
{
    std::map<std::string, TagCollection> collections;
    collections["Mood"] = { 2, "Mood", { "calm", "shared" }, {} };
    collections["Genre"] = { 1, "Genre", { "rock", "shared" }, {} };
    collections["Zeta"] = { 0, "Zeta", { "calm" }, {} };

    Package package (nlohmann::json { { "tags", "loose;calm;rock;other;shared;rock" } });
    package.sortTagList (&collections);

    std::vector<std::pair<std::string, std::string>> ordered;
    for (const auto& tag : package.tagList)
        ordered.push_back ({ tag.name, tag.collection != nullptr ? tag.collection->name : "-" });

    const std::vector<std::pair<std::string, std::string>> expected {
        { "rock", "Genre" }, { "shared", "Genre" }, { "rock", "Genre" }, { "calm", "Mood" }, { "loose", "-" }, { "other", "-" }
    };
    EXPECT_EQ (ordered, expected);

    package.sortTagList (nullptr);
    // Without collections the list is emptied, so the earlier sorting doesn't linger.
    EXPECT_TRUE (package.tagList.empty());
}

TEST (Package, moveKeepsOwnedSamplesAndEmptiesTheSource)
{
    Package source (nlohmann::json { { "id", 3 }, { "sonicLogo", "logo.wav" }, { "preview", "p.wav" }, { "tags", "x" } });
    AudioFile borrowed ("loop.wav");
    source.samples.push_back (&borrowed);
    // The address is kept so that the checks below can tell a handed-over logo from a copy with
    // the same name.
    auto* logo = source.sonicLogo.get();

    std::vector<Package> packages;
    packages.push_back (std::move (source));
    packages.emplace_back (nlohmann::json { { "id", 4 } }); // grows the vector: moves again

    EXPECT_EQ (packages[0].sonicLogo.get(), logo);
    EXPECT_EQ (packages[0].samples, std::vector<AudioFile*> { &borrowed });
    EXPECT_EQ (packages[0].id, 3);
    // The moved-from package is read on purpose: it must have given up its logo, preview, tags and
    // samples.
    EXPECT_EQ (source.sonicLogo, nullptr);
    EXPECT_EQ (source.preview, nullptr);
    EXPECT_TRUE (source.tags.empty() && source.samples.empty());

    // Move assignment has to replace the contents of a package that already has its own logo and
    // id 4.
    packages[1] = std::move (packages[0]);
    EXPECT_EQ (packages[1].id, 3);
    EXPECT_EQ (packages[1].sonicLogo.get(), logo);
}

TEST (Package, loadsAnalyticsOfOwnAndFxSamplesOnly)
{
    TemporaryFolder folder;
    // Writes only the .json file beside the sample's path. The .wav file itself isn't created, so
    // loading analytics must not need it.
    const auto writeSample = [&] (const char* name, const char* analytics)
    {
        auto sample = std::make_unique<AudioFile> (name);
        sample->path = folder.getChildFile (name).getFullPathName().toStdString();
        folder.getChildFile (name).withFileExtension ("json").replaceWithText (analytics);
        return sample;
    };

    auto own = writeSample ("own.wav", R"({"lufs": -12})");
    auto fx = writeSample ("fx.wav", R"({"lufs": -20})");
    auto missing = std::make_unique<AudioFile> ("missing.wav");
    missing->path = folder.getChildFile ("missing.wav").getFullPathName().toStdString();

    Package package (nlohmann::json { { "sonicLogo", "logo.wav" } });
    package.sonicLogo->path = folder.getChildFile ("logo.wav").getFullPathName().toStdString();
    // The logo gets a readable loudness file too, so the last check shows that it was left out and
    // not merely lacking a file.
    folder.getChildFile ("logo.json").replaceWithText (R"({"lufs": -1})");
    FXPack pack ("fx", 900, 0, true);
    pack.samples.push_back (fx.get());
    package.samples = { own.get(), missing.get() };
    package.fxPacks.push_back (&pack);

    package.loadAnalyticsForAllSamples();

    EXPECT_TRUE (own->hasAnalytics);
    EXPECT_EQ (own->lufs, -12.0);
    EXPECT_TRUE (fx->hasAnalytics);
    EXPECT_EQ (fx->lufs, -20.0);
    EXPECT_FALSE (missing->hasAnalytics);
    EXPECT_FALSE (package.sonicLogo->hasAnalytics);
}
