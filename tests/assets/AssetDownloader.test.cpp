#include "LibrarySyncFixture.h"

#include "TemporaryFolder.h"
#include "assets/AssetFileName.h"
#include "assets/ContentHashSidecar.h"

#include <gmock/gmock.h>

#include <optional>

namespace
{
using Fault = StandInServer::FileFault;

class AssetDownloaderTest : public LibrarySyncFixture
{
};

/** Analytics are offered for package samples only, not for sound-logo, pre-listen or FX samples. */
bool isOffered (const juce::String& relativePath)
{
    // For example, 101/A_drums_kick_1.json is offered, but a JSON at the top level, in a folder
    // such as FX_900 or named preview.json is not.
    return ! relativePath.endsWith (".json")
           || (relativePath.contains ("/") && ! relativePath.startsWith ("FX_") && ! relativePath.endsWith ("/preview.json"));
}

/** Every file the server offers lies in the store with the bytes it was served with. */
void expectWholeUniverseIn (const juce::File& assets)
{
    for (const auto& file : LibrarySyncFixture::getUniverse().getFiles())
    {
        if (! isOffered (file.relativePath))
            continue;

        // Existence and size are compared here; the calling test checks the content hash of the
        // samples through their sidecars.
        const auto stored = assets.getChildFile (file.relativePath);
        EXPECT_TRUE (stored.existsAsFile()) << file.relativePath;
        EXPECT_EQ (stored.getSize(), file.size) << file.relativePath;
    }
}
} // namespace

TEST_F (AssetDownloaderTest, fromAnEmptyRootTheWholeLibraryIsFetchedCheckedAndLoaded)
{
    synchronise();

    EXPECT_EQ (delegate.readyCalls, 1);
    EXPECT_TRUE (delegate.getErrors().empty());
    expectWholeUniverseIn (assetsFolder());
    EXPECT_TRUE (partialFiles().isEmpty());

    const auto& catalogue = getUniverse().getCatalogue();
    ASSERT_EQ (manager.packages->size(), catalogue.at ("packages").size());
    // With nothing chosen yet, the first package of the catalogue becomes the current one.
    EXPECT_EQ (manager.getCurrentPackage(), &manager.packages->front());

    for (const auto& package : *manager.packages)
    {
        for (const auto* sample : package.samples)
        {
            EXPECT_GT (sample->lengthInSamples, 0u) << sample->name;
            EXPECT_EQ (sample->sampleRate, 44100.0) << sample->name;
            EXPECT_TRUE (juce::File (sample->path).existsAsFile()) << sample->name;
            EXPECT_TRUE (ContentHashSidecar::isValid (juce::File (sample->path), sample->contentHash)) << sample->name;
        }

        EXPECT_TRUE (package.image.isValid()) << package.name;
        EXPECT_FALSE (package.fxPacks.empty()) << package.name;
    }

    const auto statuses = delegate.getStatuses();
    ASSERT_FALSE (statuses.empty());
    // The first and last reports are fixed, but those between them are only searched for, as the
    // number of progress steps may vary.
    EXPECT_EQ (statuses.front(), std::make_pair (AssetStatus::PreparingDownload, 1.0));
    EXPECT_EQ (statuses.back(), std::make_pair (AssetStatus::LaunchingApp, 1.0));
    EXPECT_THAT (statuses, ::testing::Contains (std::make_pair (AssetStatus::DownloadingAssets, 1.0)));
    EXPECT_THAT (statuses, ::testing::Contains (std::make_pair (AssetStatus::PreparingEngine, 1.0)));
}

TEST_F (AssetDownloaderTest, aSecondRunOverTheSameRootDownloadsNothing)
{
    synchronise();
    // Forgets the requests of the first run, so that the check at the end sees those of the second
    // alone.
    standIn.clearRecord();

    RecordingSyncDelegate secondReports;
    // A second manager starts without the state of the first and has to judge by the files on
    // disk.
    AssetManager second { assetsFolder().getFullPathName().toStdString(), &server, alert };
    second.delegate = &secondReports;
    const auto inventory = runInventory (second);
    EXPECT_FALSE (inventory.needsDownload);

    second.downloadAssets();
    // Waits up to 3000 rounds of 10 ms, about 30 seconds, and turns the message loop meanwhile so
    // that the pass can go on.
    for (int round = 0; round < 3000 && ! secondReports.ended; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (secondReports.readyCalls, 1);
    EXPECT_TRUE (secondReports.getErrors().empty());

    // Other requests, such as the one for the catalogue, are allowed; a path that starts with
    // files/ would be a download.
    for (const auto& request : standIn.getRequests())
        EXPECT_FALSE (request.path.rfind ("files/", 0) == 0) << request.path;
}

TEST_F (AssetDownloaderTest, leftoverPartialFilesAreRemovedButNeverAFileTheCatalogueNames)
{
    copyWholeUniverse();

    // A catalogue sample, with its analytics, named in the form partial files once had.
    auto catalogue = standIn.getCatalogue();
    // This refers into the local copy of the catalogue, so the new name takes effect on the server
    // only once the copy is handed back below.
    auto& record = catalogue.at ("samples").at (0);
    const auto folder = assetsFolder().getChildFile (juce::String (record.at ("package").get<int>()));
    const auto original = folder.getChildFile (record.at ("name").get<std::string>());
    const auto named = folder.getChildFile ("A Bass.part" + original.getFileExtension());
    // Audio and analytics share a base name, so both move together; otherwise the analytics would
    // count as missing and the inventory would ask for a download.
    ASSERT_TRUE (original.moveFileTo (named) && original.withFileExtension ("json").moveFileTo (named.withFileExtension ("json")));
    record["name"] = named.getFileName().toStdString();
    standIn.setCatalogue (catalogue);

    // Three unlisted files: a partial file in the present form, one in the old form, and one with
    // .part. in the middle of its name, which is no partial file and must survive.
    const auto leftover = AssetFixtures::writeFile (FileDownloadTask::partialFileFor (folder.getChildFile ("cut.wav")), AssetFixtures::wavHead());
    const auto oldLeftover = AssetFixtures::writeFile (folder.getChildFile ("cut.part.wav"), AssetFixtures::wavHead());
    const auto libraryFile = AssetFixtures::writeFile (folder.getChildFile ("Verse.part.2.wav"), AssetFixtures::wavHead());

    const auto inventory = runInventory();

    EXPECT_FALSE (leftover.exists());
    EXPECT_FALSE (oldLeftover.exists());
    EXPECT_TRUE (libraryFile.existsAsFile());
    EXPECT_TRUE (named.existsAsFile());
    EXPECT_TRUE (named.withFileExtension ("json").existsAsFile());
    EXPECT_FALSE (inventory.needsDownload);

    struct Name
    {
        const char* name;
        bool partial;
        bool oldPartial;
    };

    // The present form is a .part- prefix. The old form has .part at the very end or right before
    // the extension, in any letter case of the extension, so Verse.part.2.wav is neither.
    const Name names[] = {
        { ".part-Kick.wav", true, false }, { ".part-Kick", true, false },      { "Kick.part.wav", false, true },
        { "Kick.part", false, true },      { "Kick.part.WAV", false, true },   { "Kick.wav", false, false },
        { "Verse.part.2.wav", false, false }, { "Intro.party.wav", false, false }, { "part.wav", false, false },
    };

    for (const auto& [name, partial, oldPartial] : names)
    {
        EXPECT_EQ (FileDownloadTask::isPartialFileName (name), partial) << name;
        EXPECT_EQ (FileDownloadTask::isOldPartialFileName (name), oldPartial) << name;
    }

    // The checks judge a partial file by its extension, and no catalogue may name one.
    const auto partial = FileDownloadTask::partialFileFor (folder.getChildFile ("A Bass.part.wav"));
    // The mark stands in front of the name, so the extension of the target is kept.
    EXPECT_EQ (partial.getFileExtension(), ".wav");
    EXPECT_FALSE (AssetFileName::isPlain (partial.getFileName().toStdString()));
}

TEST_F (AssetDownloaderTest, aFolderWhereAFileBelongsIsNeverDeleted)
{
    // The shared sound logo's place is taken by an (empty) folder.
    const auto logoName = getUniverse().getCatalogue().at ("packages").at (0).at ("sonicLogo").get<std::string>();
    const auto folder = assetsFolder().getChildFile (logoName);
    // The folder has to be there before the pass starts, so that the download finds its target
    // path taken.
    ASSERT_TRUE (folder.createDirectory().wasOk());

    synchronise();

    EXPECT_TRUE (folder.isDirectory());
    ASSERT_EQ (delegate.readyCalls, 1);

    // Each package queues the logo it names: each of them fails, and each package plays without it.
    const auto packageCount = getUniverse().getCatalogue().at ("packages").size();
    const auto errors = delegate.getErrors();
    EXPECT_EQ (errors.size(), packageCount);
    // No HTTP status is to blame for this failure, so the code is 0.
    for (const auto& error : errors)
        EXPECT_EQ (std::make_pair (error.fileName, error.httpCode), std::make_pair (logoName, 0));

    EXPECT_TRUE (partialFiles().isEmpty());
    EXPECT_EQ (manager.packages->size(), packageCount);
}

TEST_F (AssetDownloaderTest, filesWithoutAUsableAddressAreNeverFetchedAndEachIsReported)
{
    const auto& catalogue = getUniverse().getCatalogue();
    const auto packId = catalogue.at ("packages").at (0).at ("id").get<int>();
    const auto& record = catalogue.at ("samples").at (0);
    // The target path below joins the id of the first package with the name of the first sample,
    // which is right only if they belong together.
    ASSERT_EQ (record.at ("package").get<int>(), packId);
    const auto target = assetsFolder().getChildFile (juce::String (packId)).getChildFile (record.at ("name").get<std::string>());

    // The record carries the id that was asked for, so it is the scheme of the address that rules
    // it out.
    const nlohmann::json hostile { { "packages", nlohmann::json::array() },
                                   { "samples", { { { "id", record.at ("id") }, { "sampleUrl", "file:///etc/hostname" } } } },
                                   { "fxSamples", nlohmann::json::array() } };

    const auto fault = [] (int status, std::optional<std::string> body)
    {
        StandInServer::PathFault answer;
        answer.status = status;
        answer.body = std::move (body);
        return answer;
    };
    const std::vector<std::pair<const char*, StandInServer::PathFault>> answers {
        { "address of another scheme", fault (200, hostile.dump()) },
        { "failed request", fault (500, std::nullopt) },
        { "answer that is not JSON", fault (200, std::string ("<html>busy</html>")) },
    };

    for (const auto& [what, answer] : answers)
    {
        SCOPED_TRACE (what);
        // Every case starts from a complete library, with just the target removed, so exactly one
        // error can be expected.
        copyWholeUniverse();
        ASSERT_TRUE (target.deleteFile());
        standIn.setPathFault ("api/v2/private/assets", answer);
        RecordingSyncDelegate reports;
        AssetManager assets { assetsFolder().getFullPathName().toStdString(), &server, alert };
        assets.delegate = &reports;

        synchronise (assets, reports);

        ASSERT_EQ (reports.readyCalls, 1);
        const auto errors = reports.getErrors();
        ASSERT_EQ (errors.size(), 1u);
        EXPECT_EQ (errors[0].fileName, record.at ("name").get<std::string>());
        // The code is 0 even in the case with status 500: that status belongs to the request for
        // addresses, and the file itself was not requested.
        EXPECT_EQ (errors[0].httpCode, 0);
        EXPECT_EQ (errors[0].packId, packId);
        EXPECT_FALSE (target.exists());
        EXPECT_TRUE (partialFiles().isEmpty());
        // A package that lacks one of its samples is not loaded.
        EXPECT_EQ (assets.findPackage (packId), nullptr);
        // The failed file must be counted off too, although no transfer took place; otherwise the
        // package would seem to be waiting for it.
        EXPECT_EQ (assets.downloader->getRemaining (AssetDownloader::packageKind, packId), 0);
    }
}

TEST_F (AssetDownloaderTest, theQueueIsFetchedNewestFirstWithEachAudioFileBeforeItsAnalytics)
{
    copyWholeUniverse();
    const auto& catalogue = getUniverse().getCatalogue();
    std::vector<std::string> expected;

    // One sample and its analytics file missing from each of the first two packages.
    for (const auto index : { 0, 1 })
    {
        // The packages are taken in catalogue order, which the expected list then reverses.
        const auto packId = catalogue.at ("packages").at (static_cast<size_t> (index)).at ("id").get<int>();

        for (const auto& record : catalogue.at ("samples"))
        {
            if (record.at ("package").get<int>() != packId)
                continue;

            const auto audio = assetsFolder().getChildFile (juce::String (packId)).getChildFile (record.at ("name").get<std::string>());
            ASSERT_TRUE (audio.deleteFile() && audio.withFileExtension ("json").deleteFile());
            const auto relative = "files/" + std::to_string (packId) + "/";
            // Each pair goes to the front of the list. It ends up as the analytics and audio of
            // the second package, followed by the analytics and audio of the first.
            expected.insert (expected.begin(), { relative + audio.withFileExtension ("json").getFileName().toStdString(),
                                                 relative + audio.getFileName().toStdString() });
            // One sample per package is enough; the rest stay on disk and must not be fetched.
            break;
        }
    }

    standIn.clearRecord();
    synchronise();

    std::vector<std::string> fetched;
    for (const auto& request : standIn.getRequests())
        if (request.path.rfind ("files/", 0) == 0)
            fetched.push_back (request.path);

    // Compares whole lists, so a wrong order, a missing file and an extra download all fail here.
    EXPECT_EQ (fetched, expected);
    EXPECT_EQ (delegate.readyCalls, 1);
    EXPECT_TRUE (delegate.getErrors().empty());
}

TEST_F (AssetDownloaderTest, aCancelledPassReportsNothingMoreStartsNothingAndKeepsItsFailures)
{
    // The FX sample is fetched first and fails; the package sample after it never ends.
    const auto failing = assetsFolder().getChildFile ("FX_900/fx_riser.wav");
    const auto stalled = assetsFolder().getChildFile ("101/A_drums_kick_1.wav");
    const auto partial = FileDownloadTask::partialFileFor (stalled);
    manager.downloader->timeoutMs = 30000;

    // The cancel is tried at two moments: between two files, when the next step is only a queued
    // message, and in the middle of a transfer.
    struct Case
    {
        const char* when;
        bool duringTheTransfer;
    };

    const Case cases[] = { { "the step to the next file is already posted", false }, { "the next file is arriving", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.when);
        copyWholeUniverse();
        ASSERT_TRUE (failing.deleteFile() && stalled.deleteFile());
        standIn.setFileFault ("FX_900/fx_riser.wav", Fault::notFound);
        standIn.setFileFault ("101/A_drums_kick_1.wav", Fault::stalled);
        standIn.clearRecord();

        RecordingSyncDelegate reports;
        AssetManager assets { assetsFolder().getFullPathName().toStdString(), &server, alert };
        assets.delegate = &reports;
        // The stalled transfer must not end by its own timeout before the cancel reaches it, hence
        // 30 seconds.
        assets.downloader->timeoutMs = 30000;
        ASSERT_TRUE (runInventory (assets).needsDownload);
        assets.downloadAssets();
        auto& downloader = *assets.downloader;

        if (c.duringTheTransfer)
        {
            // A partial file that is not there yet has size 0, so the loop ends once the first
            // bytes of the stalled file are on disk.
            for (int round = 0; round < 3000 && partial.getSize() == 0; ++round)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        else
        {
            // Without turning the message loop, the failed file's step onwards stays queued.
            for (int round = 0; round < 3000 && downloader.getInitErrors().empty(); ++round)
                juce::Thread::sleep (5);
        }

        // The transfer reports progress from its own thread until the cancel has joined it.
        ASSERT_TRUE (downloader.cancelPendingDownloads());
        // Counted after the cancel, when no transfer can add to it, so any later report shows up
        // as a difference.
        const auto reportsBefore = reports.getStatuses().size();

        EXPECT_FALSE (partial.exists());
        // Gives messages that are still queued about 200 ms to run; a step that outlived the
        // cancel would start the next file here.
        for (int round = 0; round < 20; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        EXPECT_EQ (reports.getStatuses().size(), reportsBefore);
        EXPECT_EQ (reports.readyCalls, 0);
        // In the first case the sample was not even requested, while in the second its one request
        // was cut off.
        EXPECT_EQ (standIn.countRequests ("files/101/A_drums_kick_1.wav"), c.duringTheTransfer ? 1 : 0);
        EXPECT_FALSE (stalled.exists());
        EXPECT_TRUE (partialFiles().isEmpty());

        const auto errors = downloader.getInitErrors();
        // The cancelled file adds no error, and the 404 from before the cancel is kept.
        ASSERT_EQ (errors.size(), 1u);
        EXPECT_EQ (errors[0].fileName, "fx_riser.wav");
        EXPECT_EQ (errors[0].httpCode, 404);

        EXPECT_FALSE (downloader.cancelPendingDownloads()); // nothing left to drop
        standIn.clearFaults();
    }
}

namespace
{
/** Records the speed reports of a downloader. */
class SpeedReports final : public AssetManagerDelegate
{
public:
    void notifyAssetStatus (AssetStatus, double) override {}
    void sendDownloadSpeedData (unsigned long minutes, float speed) override { reports.emplace_back (minutes, speed); }
    void assetsAreReady (std::vector<InitError>) override {}

    // Pairs of remaining minutes and speed in MiB/s, in the order in which they were reported.
    std::vector<std::pair<unsigned long, float>> reports;
};
} // namespace

TEST (AssetDownloaderSpeed, samplesAtMostEvery200msEstimatesAtMostEvery2sAndAveragesFortySlots)
{
    TemporaryFolder root;
    RecordingAlert alert;
    AssetManager assets { root.getFolder().getFullPathName().toStdString(), nullptr, alert };
    SpeedReports reports;
    assets.delegate = &reports;
    auto& downloader = *assets.downloader;

    juce::int64 now = 0;
    // The clock reads the local variable by reference, so setting it moves the time without any
    // waiting.
    downloader.clock = [&now] { return now; };

    // A thousand files queued; nothing is started, so only the speed meter runs.
    std::vector<std::unique_ptr<AudioFile>> samples;
    // The downloader is given plain pointers. Each sample is allocated on its own, so its address
    // stays the same when the vector grows.
    for (int i = 0; i < 1000; ++i)
    {
        samples.push_back (std::make_unique<AudioFile> ("s" + std::to_string (i) + ".wav"));
        downloader.addSampleToDownload (samples.back().get(), {}, nullptr);
    }

    // The tasks are not started here; they just tell the meter which transfer a progress call
    // belongs to.
    const auto makeTask = [&] (const char* name)
    { return FileDownloadTask::create (juce::URL ("http://127.0.0.1:9/" + juce::String (name)), root.getFolder().getChildFile (name), downloader, 1000); };
    const auto first = makeTask ("a.wav");
    const auto second = makeTask ("b.wav");
    ASSERT_TRUE (first != nullptr && second != nullptr);

    // 10 MiB/s for 0.2 s is 2 MiB, that is 2 x 1024 x 1024 bytes.
    constexpr juce::int64 tenMiBPer200ms = 2097152;

    struct Step
    {
        juce::int64 time;
        FileDownloadTask* task;
        juce::int64 bytes;
        std::optional<std::pair<unsigned long, float>> report;
    };

    // The average spans 40 slots that begin at 4.0: (10.192 + 39 x 4) / 40 = 4.1548, and with the
    // second switch (2 x 10.192 + 38 x 4) / 40 = 4.3096. The 20 minutes stand until the first
    // estimate at 2000 ms. The next may come at 4000 ms, so the 7 is repeated at 2300 ms.
    const Step steps[] = {
        { 0, first.get(), 0, std::nullopt },                               // a new task: no speed yet
        { 199, first.get(), 5000, std::nullopt },                          // too soon for a sample
        { 200, first.get(), tenMiBPer200ms, { { 20, 4.1548f } } },         // 10 + 0.192 for the switch, among 39 slots of 4.0
        { 2000, first.get(), tenMiBPer200ms, { { 7, 4.1548f } } },         // no bytes: no sample; 1000 x 1.92 / 4.1548 / 60 = 7.7
        { 2100, second.get(), 0, std::nullopt },                           // another new task
        { 2300, second.get(), tenMiBPer200ms, { { 7, 4.3096f } } },        // its switch adds 0.192 again; no estimate yet
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.time);
        reports.reports.clear();
        now = step.time;
        downloader.progress (step.task, step.bytes, -1);

        // A progress call gives one report at most, and none while there is no new sample or
        // estimate.
        ASSERT_EQ (reports.reports.size(), step.report.has_value() ? 1u : 0u);

        if (step.report.has_value())
        {
            EXPECT_EQ (reports.reports[0].first, step.report->first);
            EXPECT_NEAR (reports.reports[0].second, step.report->second, 1.0e-4);
        }
    }

    // Forty more samples of 10 MiB/s overwrite every slot, the first ones included.
    reports.reports.clear();
    // Progress gives the total bytes of a task, so the count goes on from where the second task
    // stood.
    auto bytes = tenMiBPer200ms;

    for (int sample = 0; sample < 40; ++sample)
    {
        now += 200;
        bytes += tenMiBPer200ms;
        downloader.progress (second.get(), bytes, -1);
    }

    ASSERT_EQ (reports.reports.size(), 40u);
    // After 39 of these samples one slot still holds the 10.192 of the second switch: (39 x 10 +
    // 10.192) / 40 = 10.0048.
    EXPECT_NEAR (reports.reports[38].second, 10.0048f, 1.0e-4);
    // 1000 x 1.92 / 10 / 60 is about 3.2 minutes, reported as 3.
    EXPECT_EQ (reports.reports.back().first, 3u);
    EXPECT_NEAR (reports.reports.back().second, 10.0f, 1.0e-4);
}

//==============================================================================
namespace
{
// A way for the server to fail, and the code the error report must then carry; 0 stands for a
// failure without an HTTP error status.
struct FaultCase
{
    Fault fault;
    int httpCode;
};

class DownloadFaultTest : public LibrarySyncFixture, public ::testing::WithParamInterface<FaultCase>
{
};

/** Serves other bytes in place of a file of the shared universe while it lives. */
class ServedFileSwap
{
public:
    ServedFileSwap (const juce::File& fileToSwap, const std::string& bytes)
        : file (fileToSwap)
    {
        // The original bytes must be read before they are overwritten, as the destructor writes
        // them back.
        EXPECT_TRUE (file.loadFileAsData (original));
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    // Runs even when an assertion leaves the test early, so later tests find the shared file as it
    // was.
    ~ServedFileSwap() { file.replaceWithData (original.getData(), original.getSize()); }

private:
    juce::File file;
    juce::MemoryBlock original;
};

// The result becomes part of a test name, so it must be unique, not empty, and made of letters,
// digits or underscores. A new fault needs a case here.
const char* faultName (Fault fault)
{
    switch (fault)
    {
        case Fault::notFound: return "notFound";
        case Fault::serverError: return "serverError";
        case Fault::htmlPage: return "htmlPage";
        case Fault::truncated: return "truncated";
        case Fault::stalled: return "stalled";
        case Fault::refused: return "refused";
        case Fault::redirect: return "redirect";
    }
    return "";
}
} // namespace

TEST_P (DownloadFaultTest, aFaultyFileBecomesOneInitErrorLeavesNoFileAndDropsOnlyItsPackage)
{
    copyWholeUniverse();
    const auto& catalogue = getUniverse().getCatalogue();
    const auto& packageRecord = catalogue.at ("packages").at (1);
    const auto packId = packageRecord.at ("id").get<int>();
    std::string name;

    // The loop does not stop at a match, so it settles on the last sample listed for the package.
    for (const auto& record : catalogue.at ("samples"))
        if (record.at ("package").get<int>() == packId)
            name = record.at ("name").get<std::string>();

    const auto relative = std::to_string (packId) + "/" + name;
    const auto target = assetsFolder().getChildFile (relative);
    ASSERT_TRUE (target.deleteFile());
    // The fault is tied to this one path, so the remaining files are served as usual.
    standIn.setFileFault (relative, GetParam().fault, std::to_string (packId) + "/preview.wav");

    synchronise();

    ASSERT_EQ (delegate.readyCalls, 1);
    const auto errors = delegate.getErrors();
    ASSERT_EQ (errors.size(), 1u);
    EXPECT_EQ (errors[0].fileName, name);
    EXPECT_EQ (errors[0].httpCode, GetParam().httpCode);
    EXPECT_EQ (errors[0].packId, packId);
    EXPECT_EQ (errors[0].packName, packageRecord.at ("name").get<std::string>());

    EXPECT_FALSE (target.exists());
    // A sidecar left behind would vouch for a file that is not there.
    EXPECT_FALSE (ContentHashSidecar::getSidecarFile (target).exists());
    EXPECT_TRUE (partialFiles().isEmpty());
    // Only the package with the gap is missing; another one is still there to become the current
    // package.
    EXPECT_EQ (manager.findPackage (packId), nullptr);
    EXPECT_NE (manager.getCurrentPackage(), nullptr);
}

TEST_F (AssetDownloaderTest, anAnalyticsFileNestedTooDeeplyIsAFailedDownload)
{
    copyWholeUniverse();
    const auto& catalogue = getUniverse().getCatalogue();
    const auto packId = catalogue.at ("packages").at (1).at ("id").get<int>();
    juce::String name;

    for (const auto& record : catalogue.at ("samples"))
        if (record.at ("package").get<int>() == packId)
            name = record.at ("name").get<std::string>();

    // Cuts at the last dot, so a name with several dots keeps all but its extension.
    const auto relative = juce::String (packId) + "/" + name.upToLastOccurrenceOf (".", false, false) + ".json";
    ASSERT_TRUE (assetsFolder().getChildFile (relative).deleteFile());

    // The text opens like an object and its brackets balance, so the thousand nested arrays are
    // what make it fail. The swap must be in place before the pass starts and last until it has
    // ended.
    const ServedFileSwap swap (getUniverse().getAssetsFolder().getChildFile (relative),
                               R"({"lufs":-14,"notes":)" + std::string (1000, '[') + std::string (1000, ']') + "}");

    synchronise();

    const auto errors = delegate.getErrors();
    ASSERT_EQ (errors.size(), 1u);
    EXPECT_EQ (errors[0].packId, packId);
    EXPECT_FALSE (assetsFolder().getChildFile (relative).exists());
}

// An error status is passed on as it came. The redirect is reported as 302, so it counts as a
// failure and is not followed. A page in place of audio, a cut or stalled transfer and a refused
// connection give 0.
INSTANTIATE_TEST_SUITE_P (EveryFault, DownloadFaultTest,
                          ::testing::Values (FaultCase { Fault::notFound, 404 }, FaultCase { Fault::serverError, 500 },
                                             FaultCase { Fault::htmlPage, 0 }, FaultCase { Fault::truncated, 0 },
                                             FaultCase { Fault::stalled, 0 }, FaultCase { Fault::refused, 0 },
                                             FaultCase { Fault::redirect, 302 }),
                          [] (const auto& testInfo) { return std::string (faultName (testInfo.param.fault)); });
