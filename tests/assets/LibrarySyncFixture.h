#pragma once

#include "AssetManagerFixture.h"
#include "DemoUniverse.h"
#include "assets/FileDownloadTask.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

/** Records the reports of a synchronisation; any thread. */
class RecordingSyncDelegate final : public AssetManagerDelegate
{
public:
    void notifyAssetStatus (AssetStatus status, double progress) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        statuses.emplace_back (status, progress);

        if (status == AssetStatus::MissingPackages)
            ended = true;
    }

    void sendDownloadSpeedData (unsigned long, float) override {}

    void assetsAreReady (std::vector<InitError> reported) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        errors = std::move (reported);
        ++readyCalls;
        ended = true;
    }

    std::vector<std::pair<AssetStatus, double>> getStatuses() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return statuses;
    }

    std::vector<InitError> getErrors() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return errors;
    }

    std::atomic<bool> ended { false };
    std::atomic<int> readyCalls { 0 };

private:
    mutable std::mutex lock;
    std::vector<std::pair<AssetStatus, double>> statuses;
    std::vector<InitError> errors;
};

/**
    A demo Sound Universe (generated once per test process) served by the stand-in, and an asset
    library over an empty data root that synchronises with it on this test's message thread.
*/
class LibrarySyncFixture : public AssetManagerFixture
{
public:
    static const DemoUniverse& getUniverse()
    {
        static TemporaryFolder folder;
        static const DemoUniverse universe = DemoUniverse::generate (folder.getFolder(), { 3, 2, 5 });
        return universe;
    }

protected:
    LibrarySyncFixture()
        : AssetManagerFixture (servingUniverse())
    {
        manager.delegate = &delegate;
        manager.downloader->timeoutMs = 1000;
    }

    /** The inventory, then the downloads when it asks for them, then the loading, until the library reports its end. */
    void synchronise (AssetManager& assets, RecordingSyncDelegate& reports)
    {
        const auto inventory = runInventory (assets);
        ASSERT_TRUE (inventory.ok);

        if (inventory.needsDownload)
            assets.downloadAssets();
        else
            assets.didDownloadSamples ({});

        // A bound against a hang only; every stage ends on its own long before.
        for (int round = 0; round < 3000 && ! reports.ended; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        ASSERT_TRUE (reports.ended);
    }

    void synchronise() { synchronise (manager, delegate); }

    void copyWholeUniverse() { ASSERT_TRUE (getUniverse().getAssetsFolder().copyDirectoryTo (assetsFolder())); }

    juce::Array<juce::File> partialFiles() const
    {
        juce::Array<juce::File> found;

        for (const auto& entry : juce::RangedDirectoryIterator (assetsFolder(), true, "*", juce::File::findFiles))
            if (FileDownloadTask::isPartialFileName (entry.getFile().getFileName()))
                found.add (entry.getFile());

        return found;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    RecordingSyncDelegate delegate;

private:
    static StandInServer::Options servingUniverse()
    {
        StandInServer::Options options;
        options.serveUniverse (getUniverse().getRoot().getFullPathName().toStdString());
        return options;
    }
};
