#pragma once

#include "assets/FileDownloadTask.h"
#include "assets/InitError.h"
#include "assets/SampleDownloadTask.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AssetManager;
class AssetPackBase;
class AudioFile;

/**
    The download queue of the asset library: fetches the queued files one at a time, newest
    entry first, each into a partial file that becomes the target only once it arrived whole
    and passed its check. Accepted samples get their content-hash sidecar; every file that
    does not arrive or fails its check becomes an InitError. Reports progress, speed and a time
    estimate to the asset library's delegate and, when the queue has run empty, hands the
    failures of the pass to AssetManager::didDownloadSamples.

    Threads: the queue is built on the caller of AssetManager::downloadAssets; each download runs
    on its own thread (finished and progress come from there); the step to the next file runs on
    the message thread. One download at a time serialises the queue; the per-pack counters are
    guarded because the onboarding page reads them from the download thread.
*/
class AssetDownloader : public FileDownloadTask::Listener
{
public:
    explicit AssetDownloader (AssetManager& owner);
    ~AssetDownloader() override;

    /** Queues the sample's audio file and its analytics file when they are not already acceptable on disk. */
    void addSampleToDownload (AudioFile* sample, std::string folder, AssetPackBase* pack);

    /** Queues a package image unless an acceptable one is on disk. */
    void addImageToDownload (const juce::URL& url, const juce::File& target, AssetPackBase* pack);

    /** Starts a pass: forgets the failures of the previous pass and fetches the queue. */
    void startDownloads();

    /** Starts the download of the back of the queue, or ends the pass when it is empty. */
    void startNextDownloadTask();

    /**
        Drops the rest of the pass: every queued download, the running one included, whose
        partial file goes with it. Nothing of the pass is reported or handed on afterwards, and a
        step to the next file that was already posted does nothing. Message thread, not while
        AssetManager::downloadAssets is queueing.
        @returns whether a pass was under way, i.e. it had not yet handed on its failures.
    */
    bool cancelPendingDownloads();

    /** The failures of the current pass so far. */
    std::vector<InitError> getInitErrors() const;

    /** Files of the pack still queued or being fetched; packKind 0 is a Package, 1 an FXPack. */
    int getRemaining (int packKind, int packId) const;

    /** Packs that had files queued and have none left. */
    int countFinishedPacks() const;

    /** Queue length at the start of the pass. */
    int getTotalTasks() const noexcept { return totalTasks; }

    /** The download thread's reports: judges the finished file, or samples the speed and reports progress. */
    void finished (FileDownloadTask* task, bool success) override;
    void progress (FileDownloadTask* task, juce::int64 downloaded, juce::int64 total) override;

    /** Connection time-out, also the span of the low-speed abort; milliseconds. */
    int timeoutMs = 30000;

    /** Milliseconds of a monotonic clock; injectable so the speed meter can be followed exactly. */
    std::function<juce::int64()> clock = [] { return static_cast<juce::int64> (juce::Time::getMillisecondCounterHiRes()); };

    //==============================================================================
    static constexpr int packageKind = 0;
    static constexpr int fxPackKind = 1;
    static constexpr size_t speedRingSize = 40;

    float averageFileSizeMiB = 1.92f;
    unsigned long estimatedMinutes = 20;

private:
    using PackKey = std::pair<int, int>;

    void enqueue (const juce::URL& url, const juce::File& target, AssetPackBase* pack, AudioFile* sample);
    void countDown (AssetPackBase* pack);
    void recordError (const SampleDownloadTask& record, int httpCode);
    /** Moves an acceptable download into place (with its sidecar); otherwise the InitError code. */
    std::optional<int> judge (const SampleDownloadTask& record, bool success) const;
    bool passesCheck (const SampleDownloadTask& record, const juce::File& partial) const;
    void continueOnMessageThread();
    void takeSpeedSample (juce::int64 now, juce::int64 interval, juce::int64 downloaded);
    void reportSpeed (juce::int64 now, bool sampled);
    float meanSpeed() const;

    static PackKey keyOf (AssetPackBase* pack);

    AssetManager& assetManager;
    std::vector<std::unique_ptr<SampleDownloadTask>> queue;
    std::atomic<int> queueLength { 0 };

    mutable std::mutex remainingLock;
    std::map<PackKey, int> remainingPerPack;

    mutable std::mutex errorsLock;
    std::vector<InitError> initErrors;
    int totalTasks = 0;

    const FileDownloadTask* lastTask = nullptr;
    juce::int64 lastBytes = 0;
    juce::int64 lastSampleTime = 0;
    juce::int64 lastEstimateTime = 0;
    unsigned long long taskSwitches = 0;
    std::array<float, speedRingSize> speedRing;
    size_t speedRingIndex = 0;

    /** Cleared when the downloader goes, so continuations posted before do nothing. */
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetDownloader)
};
