/*
 * Takes the asset manager from an inventory to a loaded library and checks what survives when
 * files on disk are damaged, missing, renamed or superfluous. Each test starts from the files
 * copied by the constructor, changes some of them or the catalogue, then either calls
 * synchronise() or runs the inventory and triggers loading itself. Loading needs the message
 * thread, so those tests pump the dispatch loop until the recording delegate reports the end, and
 * only then read the manager.
 */
#include "LibrarySyncFixture.h"
#include "../engine/WavFixture.h"

#include "assets/ContentHashSidecar.h"

#include <thread>

namespace
{
class AssetLoadingTest : public LibrarySyncFixture
{
protected:
    AssetLoadingTest() { copyWholeUniverse(); }

    /** The package's sample files in catalogue order. */
    std::vector<juce::File> sampleFilesOf (int packId) const
    {
        // The result follows the catalogue's record order, so a test can index it to choose a
        // sample. Paths are built from the catalogue alone, as <packId>/<name>; whether the files
        // exist is not checked.
        std::vector<juce::File> files;

        for (const auto& record : getUniverse().getCatalogue().at ("samples"))
            if (record.at ("package").get<int>() == packId)
                files.push_back (assetsFolder().getChildFile (juce::String (packId)).getChildFile (record.at ("name").get<std::string>()));

        return files;
    }

    // Ids are looked up by catalogue position, so the tests do not depend on particular numbers.
    // The catalogue needs at least two packages, or at() throws.
    int firstId() const { return getUniverse().getCatalogue().at ("packages").at (0).at ("id").get<int>(); }
    int secondId() const { return getUniverse().getCatalogue().at ("packages").at (1).at ("id").get<int>(); }
};
} // namespace

TEST_F (AssetLoadingTest, aPackageWhoseSampleCannotBeUsedIsDroppedAndReported)
{
    struct Case
    {
        // The callback does its damage when called and returns the file it touched, so the test
        // can compare its name with the reported error.
        const char* what;
        std::function<juce::File()> spoil;
        bool fileStays;
    };

    // The second package is the one spoilt each time, which leaves the first as proof that the
    // damage stays contained. The undecodable sample has RIFF and WAVE at the right offsets, so
    // its first twelve bytes look like a WAV and only decoding can expose it.
    const std::vector<Case> cases {
        { "missing third sample", [this] { auto f = sampleFilesOf (secondId())[2]; f.deleteFile(); return f; }, false },
        { "undecodable sample", [this] { auto f = sampleFilesOf (secondId())[0]; AssetFixtures::writeFile (f, "RIFF....WAVEnot audio"); return f; }, false },
        { "undecodable preview", [this] { auto f = assetsFolder().getChildFile (juce::String (secondId()) + "/preview.wav"); AssetFixtures::writeFile (f, "noise"); return f; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordingSyncDelegate reports;
        // A manager of its own for each case, so that packages and errors from the previous case
        // cannot satisfy the checks. The damage is done before the inventory runs.
        AssetManager assets { assetsFolder().getFullPathName().toStdString(), &server, alert };
        assets.delegate = &reports;
        const auto spoilt = c.spoil();

        const auto inventory = runInventory (assets);
        ASSERT_TRUE (inventory.ok);
        // Entering at the end-of-download step with an empty argument loads what is on disk
        // without fetching a replacement for the spoilt file.
        assets.didDownloadSamples ({});
        // Waits at most about 30 seconds, 3000 rounds of 10 ms, and stops as soon as the end is
        // reported. Sleeping instead would leave the queued messages undelivered.
        for (int round = 0; round < 3000 && ! reports.ended; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        // One bad file costs its whole package, yet the library is still reported ready with the
        // other one.
        ASSERT_EQ (reports.readyCalls, 1);
        const auto errors = reports.getErrors();
        ASSERT_EQ (errors.size(), 1u);
        EXPECT_EQ (errors[0].fileName, spoilt.getFileName().toStdString());
        EXPECT_EQ (errors[0].packId, secondId());
        EXPECT_EQ (assets.findPackage (secondId()), nullptr);
        EXPECT_NE (assets.findPackage (firstId()), nullptr);
        // Undecodable files are gone after loading, just like the one the test deleted itself, so
        // a later inventory can see them as missing.
        EXPECT_EQ (spoilt.exists(), c.fileStays);

        // Puts back the files that the case removed or overwrote, so the next case has a single
        // fault again.
        copyWholeUniverse();
    }
}

TEST_F (AssetLoadingTest, aDamagedPictureLeavesItsPackageWithoutAnImage)
{
    const auto& record = getUniverse().getCatalogue().at ("packages").at (0);
    const auto cover = assetsFolder().getChildFile (juce::String (firstId())).getChildFile (record.at ("imageName").get<std::string>());
    ASSERT_TRUE (cover.getFileExtension() == ".png");
    // All eight signature bytes are intact, so a check of the head alone accepts the file and the
    // failure comes when the picture is decoded.
    AssetFixtures::writeFile (cover, std::string ("\x89PNG\r\n\x1a\n", 8) + "damaged beyond the signature");

    synchronise();

    ASSERT_EQ (delegate.readyCalls, 1);
    ASSERT_NE (manager.findPackage (firstId()), nullptr);
    // A bad picture is milder than a bad sample: the package stays in the library and only its
    // image is invalid.
    EXPECT_FALSE (manager.findPackage (firstId())->image.isValid());
    EXPECT_TRUE (manager.findPackage (secondId())->image.isValid());
}

TEST_F (AssetLoadingTest, aFileOfAFormatNobodyClaimsIsReportedButKept)
{
    const auto wav = sampleFilesOf (secondId())[0];
    const auto unclaimed = wav.withFileExtension ("m4a");
    // The name changes both in the catalogue and on disk. Changing only one of them would make
    // this a missing file rather than one of an unreadable format.
    auto catalogue = standIn.getCatalogue();

    for (auto& record : catalogue.at ("samples"))
        if (record.at ("package").get<int>() == secondId() && record.at ("name").get<std::string>() == wav.getFileName().toStdString())
            record["name"] = unclaimed.getFileName().toStdString();

    standIn.setCatalogue (catalogue);
    ASSERT_TRUE (wav.moveFileTo (unclaimed));

    runInventory();
    manager.didDownloadSamples ({});
    for (int round = 0; round < 3000 && ! delegate.ended; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    ASSERT_EQ (delegate.readyCalls, 1);
    ASSERT_EQ (delegate.getErrors().size(), 1u);
    EXPECT_EQ (delegate.getErrors()[0].fileName, unclaimed.getFileName().toStdString());
    // Unlike a damaged WAV, which is deleted, a file that no reader claims stays on disk.
    EXPECT_TRUE (unclaimed.existsAsFile());
}

TEST_F (AssetLoadingTest, withoutAnyUsablePackageTheLibraryIsNotReported)
{
    // One missing sample is enough to drop a package, so removing the first of each leaves none.
    for (const auto id : { firstId(), secondId() })
        sampleFilesOf (id)[0].deleteFile();

    runInventory();
    manager.didDownloadSamples ({});
    for (int round = 0; round < 3000 && ! delegate.ended; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (delegate.readyCalls, 0);
    // The run still ends, but with a status in place of the ready call, and initErrors holds one
    // entry for each of the two dropped packages.
    EXPECT_EQ (delegate.getStatuses().back(), std::make_pair (AssetStatus::MissingPackages, 0.0));
    EXPECT_EQ (manager.getCurrentPackage(), nullptr);
    EXPECT_EQ (manager.initErrors.size(), 2u);
}

TEST_F (AssetLoadingTest, aPassThatEndsOnAWorkerThreadLoadsAndCompletesTheLibrary)
{
    // With nothing to fetch the pass ends on the worker thread that asks for the downloads, as
    // the onboarding page runs it, while the message thread completes the previous pass.
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE (pass);
        // A fresh recorder for each pass keeps the ready count at one; a shared one would add up
        // over the three passes.
        RecordingSyncDelegate reports;
        manager.delegate = &reports;
        ASSERT_FALSE (runInventory().needsDownload);

        // The worker makes the call while this thread keeps dispatching. Joining before the loop
        // would block the message thread while the worker runs and hold back whatever it posts.
        std::thread worker ([this] { manager.downloadAssets(); });
        for (int round = 0; round < 3000 && ! reports.ended; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        worker.join();

        EXPECT_EQ (reports.readyCalls, 1);
        EXPECT_TRUE (reports.getErrors().empty());
        // The current package must point into the list of this pass, not into one that an earlier
        // pass left behind.
        EXPECT_EQ (manager.getCurrentPackage(), &manager.packages->front());
    }

    // The recorders are local to the loop, so the manager is detached from the last one before the
    // fixture is torn down.
    manager.delegate = nullptr;
}

TEST_F (AssetLoadingTest, aSampleWithoutSidecarIsAdoptedAndTheWavTwinOfAFlacIsRemoved)
{
    const auto sample = sampleFilesOf (firstId())[0];
    const auto twin = sampleFilesOf (firstId())[1];
    std::string flacName;

    // Only the file list tells which sample is a FLAC; if there were several, the last one would
    // be taken.
    for (const auto& file : getUniverse().getFiles())
        if (file.relativePath.endsWith (".flac"))
            flacName = file.relativePath.toStdString();

    ASSERT_FALSE (flacName.empty());
    const auto flac = assetsFolder().getChildFile (flacName);
    const auto flacTwin = flac.withFileExtension ("wav");
    // The twin shares the FLAC's stem but holds a real sample, so its removal cannot be put down
    // to unreadable audio.
    ASSERT_TRUE (twin.copyFileTo (flacTwin));

    synchronise();

    ASSERT_EQ (delegate.readyCalls, 1);
    EXPECT_TRUE (ContentHashSidecar::getSidecarFile (sample).existsAsFile());
    EXPECT_FALSE (flacTwin.exists());
    EXPECT_TRUE (flac.existsAsFile());
}

TEST_F (AssetLoadingTest, theFirstThreeTagCollectionsByIdTakeThePaletteAndUnusedWordsGo)
{
    auto catalogue = standIn.getCatalogue();
    // The ids arrive as 7, 3, 9, 1, 5, so neither document order nor name order gives the expected
    // colours. By id, One (1), Three (3) and Five (5) take the palette; by name it would have been
    // Five, Nine and One.
    catalogue["tagCollections"] = nlohmann::json::array ({ { { "id", 7 }, { "name", "Seven" }, { "tags", "calm;unused" } },
                                                           { { "id", 3 }, { "name", "Three" }, { "tags", "nobody" } },
                                                           { { "id", 9 }, { "name", "Nine" }, { "tags", "dark" } },
                                                           { { "id", 1 }, { "name", "One" }, { "tags", "electronic;ambient" } },
                                                           { { "id", 5 }, { "name", "Five" }, { "tags", "travel" } } });
    standIn.setCatalogue (catalogue);
    const std::array<juce::Colour, 3> palette { juce::Colour (0xff4e2bde), juce::Colour (0xff1d9965), juce::Colour (0xffd66f24) };
    // Set before synchronising, because the colours are handed out while the library loads.
    manager.tagPalette = palette;

    synchronise();

    ASSERT_EQ (delegate.readyCalls, 1);
    const auto& collections = *manager.tagCollections;
    // Three loses its only word, since no package uses it, but keeps its palette colour: colours
    // depend on the id and not on the remaining tags. Seven keeps "calm" and loses "unused", and
    // collections past the third have the default colour.
    const std::vector<std::tuple<std::string, juce::Colour, std::vector<std::string>>> expected {
        { "One", palette[0], { "electronic", "ambient" } }, { "Three", palette[1], {} }, { "Five", palette[2], { "travel" } },
        { "Seven", juce::Colour(), { "calm" } },           { "Nine", juce::Colour(), { "dark" } },
    };

    for (const auto& [name, colour, tags] : expected)
    {
        ASSERT_EQ (collections.count (name), 1u) << name;
        EXPECT_EQ (collections.at (name).colour, colour) << name;
        EXPECT_EQ (collections.at (name).tags, tags) << name;
    }

    const auto& first = *manager.getCurrentPackage();
    ASSERT_FALSE (first.tagList.empty());
    EXPECT_TRUE (manager.usedTags.count ("calm") == 1 && manager.usedTags.count ("unused") == 0);
    EXPECT_EQ (manager.brands.size(), 2u);
}

TEST_F (AssetLoadingTest, packsWithIdsOfZeroAreFoundWhereTheyAreStoredAndNeverFetchedAgain)
{
    // Zero is also the id read from a record that has none, so code treating it as "not set" would
    // look in the wrong folder or fetch the files again.
    auto catalogue = StandInServer::emptyCatalogue();
    catalogue["packages"].push_back ({ { "id", 0 }, { "name", "Zero" }, { "tempo", 100 }, { "sonicLogo", "" },
                                       { "preview", "zero-preview.wav" }, { "imageName", "zero.png" } });
    catalogue["samples"].push_back ({ { "id", 1 }, { "package", 0 }, { "name", "zero-loop.wav" }, { "type", "loop" },
                                      { "subType", "drums" }, { "contentHash", "h1" } });
    catalogue["fxPacks"].push_back ({ { "id", 0 }, { "name", "FX zero" }, { "tempo", 100 } });
    catalogue["fxSamples"].push_back ({ { "id", 2 }, { "fxPack", 0 }, { "name", "zero-riser.wav" }, { "subType", "riser" } });
    standIn.setCatalogue (catalogue);

    // Laid out as the download queue stores them: package samples beside the sound logos, the
    // image in the package's folder, FX samples in their pack's folder.
    const std::vector<float> tone (441, 0.25f);
    // Each file holds the 441 frames of the tone, 10 ms at 44100 Hz. The same number is expected
    // later as the loaded length, which shows that these very files were read.
    for (const auto* path : { "zero-loop.wav", "zero-preview.wav", "FX_0/zero-riser.wav" })
    {
        assetsFolder().getChildFile (path).getParentDirectory().createDirectory();
        ASSERT_TRUE (writeWav (assetsFolder().getChildFile (path), { tone }, 44100.0)) << path;
    }
    writeStoreFile ("zero-loop.json", "{}");
    {
        // The inner scope closes the stream, and so flushes the picture to disk, before the
        // inventory looks at the file.
        const auto cover = assetsFolder().getChildFile ("0/zero.png");
        cover.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (cover);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 2, 2, true), stream));
    }

    const auto inventory = runInventory();
    // The one package and the one FX pack both count as downloaded.
    EXPECT_EQ (inventory.downloadedPackages, 2);
    EXPECT_FALSE (inventory.needsDownload);

    // The pass goes through the normal download call even though nothing is needed; it must queue
    // no task and still end with a loaded library.
    manager.downloadAssets();
    for (int round = 0; round < 3000 && ! delegate.ended; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (manager.downloader->getTotalTasks(), 0);
    ASSERT_EQ (delegate.readyCalls, 1);
    EXPECT_TRUE (delegate.getErrors().empty());
    EXPECT_TRUE (alert.getEntries().empty());
    ASSERT_NE (manager.findPackage (0), nullptr);
    EXPECT_EQ (manager.findPackage (0)->samples.front()->lengthInSamples, tone.size());
    EXPECT_EQ ((*manager.fxPacks)[0].samples.front()->lengthInSamples, tone.size());
    EXPECT_TRUE (manager.findPackage (0)->image.isValid());
}
