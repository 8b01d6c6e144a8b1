#include "AssetManagerFixture.h"
#include "SeededRandomSource.h"
#include "DemoUniverse.h"
#include "assets/ContentHashSidecar.h"

#include <atomic>
#include <set>

using namespace AssetFixtures;

namespace
{
using Json = nlohmann::json;

// The onboarding page's decision on the inventory's result.
enum class NextStep
{
    backToLogin,
    downloadNow,
    offerNewContent,
    loadFromDisk
};

// The order matters: a failed inventory wins over its counts, and a store that needs nothing loads
// from disk however few packs it has. Only then does the limit count, so 9 packs lead to
// downloadNow and 10 to offerNewContent.
NextStep onboardingStep (bool ok, int downloadedPackages, bool needsDownload)
{
    if (! ok)
        return NextStep::backToLogin;

    if (! needsDownload)
        return NextStep::loadFromDisk;

    return downloadedPackages < 10 ? NextStep::downloadNow : NextStep::offerNewContent;
}

// Bytes that an absent sound logo, pre-listen sample, picture or analytics file is expected to add
// to the estimate. The catalogue built here gives a weight for samples only, so these are fixed
// figures, and the expectations fail if the manager counts with others.
constexpr int64_t logoBytes = 1572864, previewBytes = 589824, imageBytes = 409600, analyticsBytes = 4096;
const int fxPackId = 9;

Json package (int id)
{
    return { { "id", id }, { "name", "Package " + std::to_string (id) }, { "tempo", 100 + id },
             { "sonicLogo", "logo.wav" }, { "preview", "preview.wav" }, { "imageName", "cover.png" } };
}

Json sample (int id, int packageId, const std::string& name, int64_t weight)
{
    return { { "id", id }, { "package", packageId }, { "name", name }, { "type", "loop" }, { "subType", "drums" },
             { "weight", weight }, { "contentHash", "hash-" + name } };
}

/** Packages 1..count with samples s1.wav (1000 bytes) and s2.wav (2000 bytes), FX pack 9 with fx1.wav. */
Json catalogue (int packageCount)
{
    // With a count of 0 the FX pack and its sample are still added below. The FX sample carries
    // neither a weight nor a hash.
    Json result = StandInServer::emptyCatalogue();

    for (int id = 1; id <= packageCount; ++id)
    {
        result["packages"].push_back (package (id));
        result["samples"].push_back (sample (id * 10 + 1, id, "s1.wav", 1000));
        result["samples"].push_back (sample (id * 10 + 2, id, "s2.wav", 2000));
    }

    result["fxPacks"].push_back ({ { "id", fxPackId }, { "name", "FX" }, { "tempo", 120 } });
    result["fxSamples"].push_back ({ { "id", 901 }, { "fxPack", fxPackId }, { "name", "fx1.wav" }, { "subType", "riser" } });
    return result;
}

using StoreFiles = std::map<std::string, std::string>;

// There is no .hash sidecar, so a test that uses these files unchanged also expects samples
// without one to pass as up to date. The analytics {} and [] must both be accepted, and the audio
// is only a header with padding.
StoreFiles completePackage (int id)
{
    const auto folder = std::to_string (id) + "/";
    return { { folder + "s1.wav", wavHead() }, { folder + "s1.json", "{}" }, { folder + "s2.wav", wavHead() }, { folder + "s2.json", "[]" },
             { folder + "preview.wav", wavHead() }, { folder + "cover.png", pngHead() }, { "logo.wav", wavHead() } };
}

StoreFiles completeFxPack() { return { { "FX_9/fx1.wav", wavHead() } }; }

// insert keeps the first content for a path that occurs twice, which makes no difference for the
// shared logo.wav, as each package brings the same bytes. The changes then overwrite or add, and
// removals come last, so a path named in both ends up absent.
StoreFiles merged (std::initializer_list<StoreFiles> parts, const StoreFiles& changes = {}, std::initializer_list<std::string> removed = {})
{
    StoreFiles result;
    for (const auto& part : parts)
        result.insert (part.begin(), part.end());
    for (const auto& [path, content] : changes)
        result[path] = content;
    for (const auto& path : removed)
        result.erase (path);
    return result;
}

// Packages 1 to 9 give 55 files: six in each folder and one shared logo.wav.
StoreFiles completePackages (int from, int to)
{
    StoreFiles result;
    for (int id = from; id <= to; ++id)
        result = merged ({ result, completePackage (id) });
    return result;
}

class AssetInventoryTest : public AssetManagerFixture
{
};

/** What the library holds after an inventory: per package its id, sound-logo, pre-listen and picture names, then its samples; then the FX packs. */
std::string holdings (const AssetManager& assets)
{
    std::string text;

    for (const auto& package : *assets.packages)
    {
        // The sound logo is read without a null check, so a package whose logo was refused must
        // still have a logo record, with an empty name that leaves the first slot blank. A
        // pre-listen sample may be null.
        text += std::to_string (package.id) + " [" + package.sonicLogo->name + "|" + (package.preview != nullptr ? package.preview->name : "") + "|"
                + package.imageName + "]";
        for (const auto* sample : package.samples)
            text += " " + sample->name;
        text += "; ";
    }

    for (const auto& pack : *assets.fxPacks)
    {
        text += "FX_" + std::to_string (pack.id) + ":";
        for (const auto* sample : pack.samples)
            text += " " + sample->name;
    }

    return text;
}

// One edit to the catalogue with its expected outcome. The refused names are compared in the order
// of the alerts, and holdings must match the text of the function of that name exactly, separators
// included.
struct RefusalCase
{
    const char* description;
    std::function<void (Json&)> change;
    std::vector<std::string> refused;
    std::string holdings;
};

const std::string wholeCatalogue = "1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav";
} // namespace

//==============================================================================
TEST_F (AssetInventoryTest, countsWhatTheStoreHoldsAndWhatMustBeDownloaded)
{
    struct Case
    {
        const char* description;
        Json catalogue;
        StoreFiles files;
        int downloaded;
        bool needsDownload;
        int newPackages;
        int updatedPackages;
        int64_t downloadBytes;
        NextStep next;
    };

    // This comes to 2575288 bytes. Analytics are left out because the manager is expected to count
    // them only for a sample that is itself in place.
    const auto wholePackageBytes = 1000 + 2000 + logoBytes + previewBytes + imageBytes;
    const auto complete = merged ({ completePackage (1), completeFxPack() });
    // staleSidecar names another hash and makes s1.wav outdated. matchingSidecar writes the
    // catalogue's hash in capitals and must still match, so the comparison has to ignore case. 44
    // is the length of the wavHead files.
    const auto staleSidecar = R"({"contentHash":"old-hash","fileSize":44})";
    const auto matchingSidecar = R"({"contentHash":"HASH-S2.WAV","fileSize":44})";

    // Package 5 and FX pack 9 end up with no files to fetch, so both count as complete even in an
    // empty store.
    auto emptyPackages = catalogue (0);
    emptyPackages["packages"] = Json::array ({ { { "id", 5 }, { "sonicLogo", "" } } });
    emptyPackages["fxSamples"] = Json::array();

    // A package with a file already in place counts as updated, not new; the shared logo.wav is
    // enough for that and saves 1572864 bytes, leaving 1002424. The FX pack affects downloaded and
    // needsDownload but not the other counts, so a missing fx1.wav asks for a download of 0 bytes.
    // In the last case nine packages and the FX pack make 10, which turns the next step into
    // offerNewContent.
    const Case cases[] = {
        { "empty store", catalogue (1), {}, 0, true, 1, 0, wholePackageBytes, NextStep::downloadNow },
        { "complete store", catalogue (1), merged ({ complete }, { { "1/s2.hash", matchingSidecar } }), 2, false, 0, 0, 0, NextStep::loadFromDisk },
        { "one changed hash", catalogue (1), merged ({ complete }, { { "1/s1.hash", staleSidecar } }), 1, true, 0, 1, 1000, NextStep::downloadNow },
        { "one missing analytics file", catalogue (1), merged ({ complete }, {}, { "1/s1.json" }), 1, true, 0, 1, analyticsBytes, NextStep::downloadNow },
        { "a page in place of analytics", catalogue (1), merged ({ complete }, { { "1/s2.json", "<html/>" } }), 1, true, 0, 1, analyticsBytes, NextStep::downloadNow },
        { "a page in place of a sample", catalogue (1), merged ({ complete }, { { "1/s2.wav", "<html/>" } }), 1, true, 0, 1, 2000, NextStep::downloadNow },
        { "only the shared sound logo", catalogue (1), { { "logo.wav", wavHead() } }, 0, true, 0, 1, wholePackageBytes - logoBytes, NextStep::downloadNow },
        { "missing FX sample", catalogue (1), completePackage (1), 1, true, 0, 0, 0, NextStep::downloadNow },
        { "packs without files", emptyPackages, {}, 2, false, 0, 0, 0, NextStep::loadFromDisk },
        { "nine complete packages", catalogue (9), completePackages (1, 9), 9, true, 0, 0, 0, NextStep::downloadNow },
        { "nine complete packages and a complete FX pack", catalogue (10), merged ({ completePackages (1, 9), completeFxPack() }), 10, true, 0, 1,
          wholePackageBytes - logoBytes, NextStep::offerNewContent },
    };

    for (const auto& c : cases)
    {
        // The same manager serves every case, so the store is emptied here and each run has to
        // replace the counts of the one before.
        assetsFolder().deleteRecursively();
        for (const auto& [path, content] : c.files)
            writeStoreFile (path, content);
        standIn.setCatalogue (c.catalogue);

        const auto result = runInventory();

        EXPECT_TRUE (result.ok) << c.description;
        EXPECT_EQ (result.downloadedPackages, c.downloaded) << c.description;
        EXPECT_EQ (manager.downloadedPackages, c.downloaded) << c.description;
        EXPECT_EQ (result.needsDownload, c.needsDownload) << c.description;
        EXPECT_EQ (manager.newPackages, c.newPackages) << c.description;
        EXPECT_EQ (manager.updatedPackages, c.updatedPackages) << c.description;
        EXPECT_EQ (manager.downloadBytes, c.downloadBytes) << c.description;
        EXPECT_EQ (onboardingStep (result.ok, result.downloadedPackages, result.needsDownload), c.next) << c.description;
    }

    EXPECT_TRUE (alert.getEntries().empty());
}

TEST_F (AssetInventoryTest, byteEstimatesAreSixtyFourBit)
{
    auto big = catalogue (1);
    // Both weights are beyond a signed 32-bit value, and their sum of 7000000000 is beyond an
    // unsigned one too, so a narrow type for a single weight or for the total would show.
    big["samples"][0]["weight"] = 3000000000LL;
    big["samples"][1]["weight"] = 4000000000LL;
    standIn.setCatalogue (big);

    runInventory();

    EXPECT_EQ (manager.downloadBytes, 7000000000LL + logoBytes + previewBytes + imageBytes);
}

TEST_F (AssetInventoryTest, aFailedRequestLeavesAnEmptyLibraryAndZeroCounts)
{
    // The first run fills the library and a package is selected, so the null checks at the end
    // prove that a failed run clears old data and does not merely start empty.
    standIn.setCatalogue (catalogue (1));
    runInventory();
    manager.selectPackage (1);
    ASSERT_NE (manager.getCurrentPackage(), nullptr);

    standIn.setPathFault ("api/v2/private/packages", { 500, std::nullopt, -1, {}, {} });
    const auto result = runInventory();

    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.downloadedPackages, 0);
    EXPECT_FALSE (result.needsDownload);
    EXPECT_EQ (onboardingStep (result.ok, result.downloadedPackages, result.needsDownload), NextStep::backToLogin);
    EXPECT_EQ (manager.downloadBytes, 0);
    EXPECT_EQ (manager.newPackages, 0);
    EXPECT_EQ (manager.updatedPackages, 0);
    EXPECT_EQ (manager.packages, nullptr);
    EXPECT_EQ (manager.findPackage (1), nullptr);
    EXPECT_EQ (manager.getCurrentPackage(), nullptr);
}

TEST_F (AssetInventoryTest, withoutAServerEveryRequestFails)
{
    AssetManager offline (assetsFolder().getFullPathName().toStdString(), nullptr, alert);
    const auto result = runInventory (offline);

    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (assetsFolder().isDirectory());
}

TEST_F (AssetInventoryTest, samplesAreLinkedToEveryPackageOfTheirId)
{
    auto twins = catalogue (0);
    // Two packages share id 1, and the second sample belongs to package 3, which no record
    // describes.
    twins["packages"] = Json::array ({ package (1), package (1), package (2) });
    twins["samples"] = Json::array ({ sample (11, 1, "s1.wav", 1), sample (31, 3, "orphan.wav", 5) });
    // Only kick and Theme are expected from this list: the empty part and the repeated kick drop
    // out, and so do synth2 and theme, the latter by exact case, as Theme stays.
    twins["samples"][0]["instruments"] = "kick;synth2;theme;Theme;;kick";
    standIn.setCatalogue (twins);

    runInventory();

    ASSERT_EQ (manager.packages->size(), 3u);
    const auto& first = (*manager.packages)[0];
    // The links are pointers to the samples in audioDataWrapper, not copies, so both twins refer
    // to the same object.
    EXPECT_EQ (first.samples, (std::vector<AudioFile*> { manager.audioDataWrapper->samples[0] }));
    EXPECT_EQ ((*manager.packages)[1].samples, first.samples);
    EXPECT_TRUE ((*manager.packages)[2].samples.empty());
    EXPECT_EQ (first.samples[0]->tempo, 101.0);
    EXPECT_EQ (first.instrumentSet, (std::unordered_set<std::string> { "kick", "Theme" }));
    // Without a package there is no tempo to take over, so the orphan has 0.
    EXPECT_EQ (manager.audioDataWrapper->samples[1]->tempo, 0.0);
    EXPECT_EQ (manager.findPackage (1), &(*manager.packages)[1]) << "the last of the twins";
    EXPECT_EQ (manager.findPackage (2), &(*manager.packages)[2]);
    EXPECT_EQ (manager.findPackage (3), nullptr);

    ASSERT_EQ (manager.fxPacks->size(), 1u);
    EXPECT_EQ ((*manager.fxPacks)[0].samples.size(), 1u);
    EXPECT_EQ ((*manager.fxPacks)[0].samples[0]->tempo, 120.0);
}

TEST_F (AssetInventoryTest, sampleFilesAreLookedForInTheirFolder)
{
    AudioFile logo ("logo.wav");
    AudioFile pad ("pad.wav");
    // No sidecar exists at first, so this hash has nothing to be compared with and pad.wav passes
    // once it is there; only the sidecar written later, with another hash, makes it outdated.
    pad.contentHash = "abc";

    EXPECT_FALSE (manager.isSampleUpToDate (&logo, ""));
    writeStoreFile ("logo.wav", wavHead());
    EXPECT_TRUE (manager.isSampleUpToDate (&logo, ""));
    // An empty folder name means the assets folder itself, so the check must not create a
    // sub-folder, whereas the check for 77 below creates that folder even though the file is
    // missing.
    EXPECT_EQ (assetsFolder().findChildFiles (juce::File::findDirectories, false).size(), 0);

    EXPECT_FALSE (manager.isSampleUpToDate (&pad, "77"));
    EXPECT_TRUE (assetsFolder().getChildFile ("77").isDirectory());
    writeStoreFile ("77/pad.wav", wavHead());
    EXPECT_TRUE (manager.isSampleUpToDate (&pad, "77"));
    ContentHashSidecar::write (assetsFolder().getChildFile ("77/pad.wav"), "other");
    EXPECT_FALSE (manager.isSampleUpToDate (&pad, "77"));

    EXPECT_EQ (manager.getAssetFile ("77", "pad.wav"), assetsFolder().getChildFile ("77/pad.wav"));
    EXPECT_EQ (manager.getAssetFile ("", "logo.wav"), assetsFolder().getChildFile ("logo.wav"));
    EXPECT_EQ (manager.getAssetFile ("77", "../logo.wav"), juce::File());
    EXPECT_EQ (manager.getDataLocation(), assetsFolder().getFullPathName().toStdString());
}

TEST_F (AssetInventoryTest, getAudioFilesShufflesACopyOfThePackagesSamples)
{
    auto many = catalogue (1);
    for (int i = 3; i <= 12; ++i)
        many["samples"].push_back (sample (10 + i, 1, "s" + std::to_string (i) + ".wav", 1));
    standIn.setCatalogue (many);
    runInventory();

    // A fixed seed makes both shuffles repeatable, so the check that they differ cannot fail by
    // chance now and then. The override has to be in place before the first call to getAudioFiles.
    SeededRandomSource random (42);
    RandomSource::ScopedOverride scope (random);

    auto* package = manager.findPackage (1);
    // This is a copy, so it shows whether getAudioFiles changed the order in the package itself.
    const auto original = package->samples;
    const auto first = manager.getAudioFiles (package).files;
    const auto second = manager.getAudioFiles (package).files;

    EXPECT_EQ (package->samples, original);
    // The multisets ignore order but keep duplicates, so a lost or doubled sample would show.
    EXPECT_EQ (std::multiset<AudioFile*> (first.begin(), first.end()), std::multiset<AudioFile*> (original.begin(), original.end()));
    EXPECT_EQ (std::multiset<AudioFile*> (second.begin(), second.end()), std::multiset<AudioFile*> (original.begin(), original.end()));
    EXPECT_NE (first, second);
    EXPECT_TRUE (manager.getAudioFiles (nullptr).files.empty());
}

TEST_F (AssetInventoryTest, traceLinesFollowTheInventory)
{
    std::vector<std::string> lines;
    manager.trace = [&] (const std::string& line) { lines.push_back (line); };
    standIn.setCatalogue (catalogue (1));

    runInventory();
    // The second run stops at the failed request, so it adds three lines to the five of the first
    // and none about parsing or scanning.
    standIn.setPathFault ("api/v2/private/packages", { 500, std::nullopt, 1, {}, {} });
    runInventory();

    EXPECT_EQ (lines, (std::vector<std::string> {
                          "AssetManager::loadAssets: begin",
                          "AssetManager::loadAssets: asking packages info from server",
                          "AssetManager::loadAssets: askPackagesInfo OK, parsing JSON",
                          "AssetManager::loadAssets: scanning local assets (packages=1)",
                          "AssetManager::loadAssets: inventory complete (downloadedPackages=0 needsDownload=yes)",
                          "AssetManager::loadAssets: begin",
                          "AssetManager::loadAssets: asking packages info from server",
                          "AssetManager::loadAssets: askPackagesInfo failed",
                      }));
}

//==============================================================================
namespace
{
/** Every entry under root outside its "Assets" folder, with size and modification time. */
std::map<juce::String, std::pair<juce::int64, juce::int64>> entriesOutsideAssets (const juce::File& root)
{
    std::map<juce::String, std::pair<juce::int64, juce::int64>> entries;
    const auto assets = root.getChildFile ("Assets");

    // The search goes into sub-folders and leaves out hidden files. Folders are recorded as well
    // as files, so an empty folder created in the wrong place shows too.
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles))
    {
        const auto& file = entry.getFile();
        // The assets folder itself is left out along with its contents, because a legitimate write
        // inside it can change its modification time.
        if (file != assets && ! file.isAChildOf (assets))
            entries[file.getFullPathName()] = { file.getSize(), file.getLastModificationTime().toMilliseconds() };
    }

    return entries;
}

// Puts one canary file next to the assets folder and another inside it, so that a name that climbs
// one or two levels has something to hit. Tests can take a snapshot of what lies outside before
// the inventory and compare it afterwards.
class HostileCatalogueTest : public AssetManagerFixture
{
protected:
    HostileCatalogueTest()
    {
        writeFile (canary, "keep me");
        writeFile (root.getChildFile ("Other/notes.txt"), "keep me too");
        writeFile (assetsFolder().getChildFile ("canary.txt"), "inside");
    }

    /** Serves catalogue (2) with the case's change; checks the "Json Error" alerts and what the library then holds. */
    void expectRefusals (const RefusalCase& c)
    {
        SCOPED_TRACE (c.description);
        auto changed = catalogue (2);
        c.change (changed);
        standIn.setCatalogue (changed);
        // The recorder keeps the alerts of earlier cases, so only those past this count belong to
        // this run.
        const auto alertsBefore = alert.getEntries().size();

        // ASSERT leaves this helper only; the calling loop goes on with the next case.
        ASSERT_TRUE (runInventory().ok);

        const auto entries = alert.getEntries();
        std::vector<RecordingAlert::Entry> expected;
        for (const auto& name : c.refused)
            expected.emplace_back (AlertBase::AlertType::JsonError, "File : " + name);

        EXPECT_EQ (std::vector<RecordingAlert::Entry> (entries.begin() + static_cast<std::ptrdiff_t> (alertsBefore), entries.end()), expected);
        EXPECT_EQ (holdings (manager), c.holdings);
    }

    void expectNothingOutsideAssetsTouched (const std::map<juce::String, std::pair<juce::int64, juce::int64>>& before)
    {
        EXPECT_EQ (canary.loadFileAsString(), "keep me");
        // The map also catches new or vanished entries, and can reveal a rewrite with equal text
        // through its modification time, which the content check above would miss.
        EXPECT_EQ (entriesOutsideAssets (root.getFolder()), before);
    }

    juce::File canary = root.getChildFile ("canary.txt");
};
} // namespace

TEST_F (HostileCatalogueTest, fileNamesThatLeaveTheirFolderAreSkippedWithAlerts)
{
    // From the folder of package 1, the first name would reach the canary inside the assets folder
    // and the second the one outside. The absolute path and the backslash form cover ways out that
    // do not begin with ../ at all.
    const std::string hostileNames[] = { "../canary.txt", "../../canary.txt", canary.getFullPathName().toStdString(),
                                         "sub/dir.wav", "..", ".", "..\\canary.txt" };
    const auto before = entriesOutsideAssets (root.getFolder());

    for (const auto& name : hostileNames)
    {
        RecordingAlert hostileAlert;
        AssetManager assets (assetsFolder().getFullPathName().toStdString(), &server, hostileAlert);
        standIn.setCatalogue (StandInServer::withFileNames (catalogue (2), name));

        const auto result = runInventory (assets);

        EXPECT_TRUE (result.ok) << name;
        EXPECT_TRUE (assets.packages->empty()) << name;
        EXPECT_TRUE (assets.audioDataWrapper->samples.empty()) << name;
        EXPECT_TRUE (assets.fxSampleWrapper->fxSamples.empty()) << name;

        // Two packages, four package samples and one FX sample, each named by the hostile name.
        const auto entries = hostileAlert.getEntries();
        EXPECT_EQ (entries.size(), 7u) << name;
        for (const auto& [type, message] : entries)
            EXPECT_EQ (RecordingAlert::Entry (type, message), RecordingAlert::Entry (AlertBase::AlertType::JsonError, "File : " + name));
    }

    expectNothingOutsideAssetsTouched (before);
    EXPECT_EQ (assetsFolder().getChildFile ("canary.txt").loadFileAsString(), "inside");
}

TEST_F (HostileCatalogueTest, unreadableOrIncompleteCataloguesFailTheRequest)
{
    struct Case
    {
        const char* description;
        std::function<void (Json&)> change;
        bool ok;
        size_t packages;
    };

    // One bad value or missing array is enough to fail the whole catalogue, unlike a bad file
    // name, which costs a file or its record and raises an alert. Only the last case is readable,
    // since these four arrays may be empty as long as they are there.
    const Case cases[] = {
        { "text where a number is read", [] (Json& c) { c["samples"][0]["id"] = "seven"; }, false, 0 },
        { "text as a package's tempo", [] (Json& c) { c["packages"][0]["tempo"] = "fast"; }, false, 0 },
        { "array as a sample's name", [] (Json& c) { c["samples"][0]["name"] = Json::array ({ "a.wav" }); }, false, 0 },
        { "size beyond 64 bits", [] (Json& c) { c["samples"][0]["weight"] = 1e300; }, false, 0 },
        { "id beyond 32 bits", [] (Json& c) { c["fxSamples"][0]["id"] = 1e15; }, false, 0 },
        { "loop point that is no position", [] (Json& c) { c["samples"][0]["loopIn"] = "bar"; }, false, 0 },
        { "transient that is no number", [] (Json& c) { c["samples"][1]["transients"] = "10;x"; }, false, 0 },
        { "missing FX pack array", [] (Json& c) { c.erase ("fxPacks"); }, false, 0 },
        { "missing sample array", [] (Json& c) { c.erase ("samples"); }, false, 0 },
        { "samples that are not an array", [] (Json& c) { c["samples"] = "not an array"; }, false, 0 },
        { "packages as an object", [] (Json& c) { c["packages"] = { { "a", package (1) } }; }, false, 0 },
        { "no arrays at all", [] (Json& c) { c = Json::object(); }, false, 0 },
        { "the catalogue as a top-level array", [] (Json& c) { c = Json::array ({ c }); }, false, 0 },
        { "empty arrays", [] (Json& c) { c["samples"] = c["tagCollections"] = c["fxPacks"] = c["fxSamples"] = Json::array(); }, true, 1 },
    };

    const auto before = entriesOutsideAssets (root.getFolder());

    for (const auto& c : cases)
    {
        auto changed = catalogue (1);
        c.change (changed);
        standIn.setCatalogue (changed);

        const auto result = runInventory();

        EXPECT_EQ (result.ok, c.ok) << c.description;
        if (! c.ok)
        {
            EXPECT_EQ (result.downloadedPackages, 0) << c.description;
            EXPECT_FALSE (result.needsDownload) << c.description;
            EXPECT_EQ (manager.packages, nullptr) << c.description;
            EXPECT_EQ (manager.audioDataWrapper, nullptr) << c.description;
            EXPECT_EQ (manager.downloadBytes, 0) << c.description;
        }
        else
        {
            EXPECT_EQ (manager.packages->size(), c.packages) << c.description;
        }
    }

    expectNothingOutsideAssetsTouched (before);
}

TEST_F (HostileCatalogueTest, eachFileNameOfAPackFolderBelongsToOneRecord)
{
    // Among samples of a folder, the first in the catalogue keeps a name, and the package's own
    // preview.wav and cover.png win over a sample. A sample s1.wav also claims s1.hash and
    // s1.json, so a later s1.flac is refused because its sidecar would be s1.hash too. Packages of
    // one id may share names, as they describe the same folder. Package 0 has its files beside the
    // pack folders, so its pre-listen name 2 meets the folder of package 2, and that refusal costs
    // the whole package.
    const RefusalCase cases[] = {
        { "no collision: one sound logo for all, one sample name in two packs", [] (Json&) {}, {}, wholeCatalogue },
        { "packages of one id share their files", [] (Json& c) { c["packages"][1]["id"] = 1; }, {},
          "1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; 1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "sound logo named like its package folder", [] (Json& c) { c["packages"][0]["sonicLogo"] = "1"; }, { "1" },
          "1 [|preview.wav|cover.png] s1.wav s2.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "sound logo named like an FX pack folder", [] (Json& c) { c["packages"][1]["sonicLogo"] = "FX_9"; }, { "FX_9" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; 2 [|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "sample named like the pre-listen sample", [] (Json& c) { c["samples"][1]["name"] = "preview.wav"; }, { "preview.wav" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "sample named like the picture", [] (Json& c) { c["samples"][3]["name"] = "cover.png"; }, { "cover.png" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav; FX_9: fx1.wav" },
        { "sample named like another's sidecar", [] (Json& c) { c["samples"][1]["name"] = "s1.hash"; }, { "s1.hash" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "sample named like another's analytics", [] (Json& c) { c["samples"][1]["name"] = "s1.json"; }, { "s1.json" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "samples sharing a sidecar", [] (Json& c) { c["samples"][1]["name"] = "s1.flac"; }, { "s1.flac" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "two samples of one name", [] (Json& c) { c["samples"][1]["name"] = "s1.wav"; }, { "s1.wav" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "a sample that would be its own sidecar", [] (Json& c) { c["samples"][0]["name"] = "Twin.hash"; }, { "Twin.hash" },
          "1 [logo.wav|preview.wav|cover.png] s2.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "two FX samples of one name", [] (Json& c) { c["fxSamples"].push_back ({ { "id", 902 }, { "fxPack", fxPackId }, { "name", "fx1.wav" }, { "subType", "riser" } }); },
          { "fx1.wav" }, wholeCatalogue },
        { "pre-listen sample beside the pack folders names one", [] (Json& c) { c["packages"].push_back ({ { "id", 0 }, { "preview", "2" } }); },
          { "2" }, wholeCatalogue },
    };

    for (const auto& c : cases)
        expectRefusals (c);
}

TEST_F (HostileCatalogueTest, aRefusedSoundLogoOrPictureNameCostsThePackageOnlyThatFile)
{
    // A refused logo or picture leaves a gap in the brackets and the package stays usable. A
    // refused pre-listen sample removes the package, and its samples vanish from the listing
    // because no package links them.
    const RefusalCase cases[] = {
        { "sound logo outside the folder", [] (Json& c) { c["packages"][0]["sonicLogo"] = "../logo.wav"; }, { "../logo.wav" },
          "1 [|preview.wav|cover.png] s1.wav s2.wav; 2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
        { "picture in a sub-folder", [] (Json& c) { c["packages"][1]["imageName"] = "a/cover.png"; }, { "a/cover.png" },
          "1 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; 2 [logo.wav|preview.wav|] s1.wav s2.wav; FX_9: fx1.wav" },
        { "pre-listen sample outside the folder: the package cannot be used", [] (Json& c) { c["packages"][0]["preview"] = "../p.wav"; },
          { "../p.wav" }, "2 [logo.wav|preview.wav|cover.png] s1.wav s2.wav; FX_9: fx1.wav" },
    };

    for (const auto& c : cases)
        expectRefusals (c);
}

//==============================================================================
namespace
{
class DemoUniverseInventoryTest : public AssetManagerFixture
{
protected:
    DemoUniverseInventoryTest()
        : universe (DemoUniverse::generate (universeFolder.getFolder(), { 11, 2, 5 }))
    {
        standIn.setCatalogue (universe.getCatalogue());
    }

    // Mirrors the estimate for an empty store: sample weights plus a fixed size for each named
    // logo, pre-listen sample and picture. A logo shared by several packages is counted once per
    // package, and analytics and FX samples add nothing. A missing weight counts as 0.
    int64_t wholeLibraryEstimate() const
    {
        int64_t bytes = 0;
        for (const auto& record : universe.getCatalogue().at ("samples"))
            bytes += record.value ("weight", int64_t { 0 });
        for (const auto& record : universe.getCatalogue().at ("packages"))
            bytes += (record.value ("sonicLogo", std::string()).empty() ? 0 : logoBytes)
                     + (record.value ("preview", std::string()).empty() ? 0 : previewBytes)
                     + (record.value ("imageName", std::string()).empty() ? 0 : imageBytes);
        return bytes;
    }

    // Declared before universe because the constructor generates into this folder, and members are
    // initialised in the order of their declaration.
    TemporaryFolder universeFolder;
    DemoUniverse universe;
};

// Counts calls without telling them apart, as the test needs only to see that an inventory makes
// none. The counter is atomic so that a call from another thread would be counted correctly.
struct RecordingDelegate final : AssetManagerDelegate
{
    void notifyAssetStatus (AssetStatus, double) override { ++calls; }
    void sendDownloadSpeedData (unsigned long, float) override { ++calls; }
    void assetsAreReady (std::vector<InitError>) override { ++calls; }
    std::atomic<int> calls { 0 };
};
} // namespace

TEST_F (DemoUniverseInventoryTest, aCompleteStoreNeedsNoDownload)
{
    ASSERT_TRUE (universe.getAssetsFolder().copyDirectoryTo (assetsFolder()));
    RecordingDelegate delegate;
    manager.delegate = &delegate;

    const auto result = runInventory();

    const auto& catalogueJson = universe.getCatalogue();
    const auto packs = catalogueJson.at ("packages").size() + catalogueJson.at ("fxPacks").size();
    EXPECT_TRUE (result.ok);
    EXPECT_EQ (result.downloadedPackages, static_cast<int> (packs));
    EXPECT_FALSE (result.needsDownload);
    EXPECT_EQ (manager.downloadBytes, 0);
    EXPECT_TRUE (alert.getEntries().empty());
    EXPECT_EQ (delegate.calls, 0);

    // A sample that is lost, or linked twice, would make this total differ from the catalogue's
    // count.
    size_t linked = 0;
    for (const auto& package : *manager.packages)
    {
        linked += package.samples.size();
        EXPECT_EQ (package.instrumentSet.count ("theme"), 0u);
    }
    EXPECT_EQ (linked, catalogueJson.at ("samples").size());
}

TEST_F (DemoUniverseInventoryTest, anEmptyStoreNeedsEverything)
{
    const auto result = runInventory();

    EXPECT_TRUE (result.ok);
    EXPECT_EQ (result.downloadedPackages, 0);
    EXPECT_TRUE (result.needsDownload);
    // No package has a file in place, so all of them are new and none is updated.
    EXPECT_EQ (manager.newPackages, static_cast<int> (universe.getCatalogue().at ("packages").size()));
    EXPECT_EQ (manager.updatedPackages, 0);
    EXPECT_EQ (manager.downloadBytes, wholeLibraryEstimate());
}

TEST_F (DemoUniverseInventoryTest, aSampleAcceptedForAnOlderHashIsFetchedAgain)
{
    ASSERT_TRUE (universe.getAssetsFolder().copyDirectoryTo (assetsFolder()));
    auto changed = universe.getCatalogue();
    auto& record = changed.at ("samples").at (0);
    const auto file = assetsFolder().getChildFile (juce::String (record.at ("package").get<int>())).getChildFile (record.at ("name").get<std::string>());
    // The sidecar must be written before the record gets its new hash, or both would agree and
    // nothing would be fetched.
    ContentHashSidecar::write (file, record.at ("contentHash").get<std::string>());
    record["contentHash"] = "a-newer-version";
    standIn.setCatalogue (changed);

    const auto result = runInventory();

    EXPECT_TRUE (result.needsDownload);
    EXPECT_EQ (manager.updatedPackages, 1);
    EXPECT_EQ (manager.newPackages, 0);
    // The analytics file is still in place, so only the weight of the sample itself counts.
    EXPECT_EQ (manager.downloadBytes, record.at ("weight").get<int64_t>());
    EXPECT_EQ (result.downloadedPackages, static_cast<int> (changed.at ("packages").size() + changed.at ("fxPacks").size()) - 1);
}
