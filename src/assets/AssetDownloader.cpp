/*
 * Turns queued catalogue entries into checked files on disk, working from the back of the queue.
 * The add methods skip what is already acceptable and queue the rest, then startDownloads opens
 * the pass. Each task calls finished on its download thread, where judge checks the partial file
 * and moves it into place; a step posted to the message thread then pops the entry and begins the
 * next. An entry therefore stays at the back while it is being fetched, which finished and the
 * progress figures rely on.
 */
#include "assets/AssetDownloader.h"

#include "assets/AnalyticsJsonFile.h"
#include "assets/AssetFileName.h"
#include "assets/AssetImageDecoder.h"
#include "assets/AssetManager.h"
#include "assets/AudioSampleFile.h"
#include "assets/ContentHashSidecar.h"
#include "assets/ImageAssetFile.h"
#include "engine/AudioFile.h"
#include "engine/AudioFormatManagerSingleton.h"
#include "engine/FXPack.h"
#include "engine/Package.h"
#include "tables/JsonNesting.h"

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>

namespace
{
constexpr juce::int64 speedSampleIntervalMs = 200;
constexpr juce::int64 estimateIntervalMs = 2000;
constexpr float initialSpeedMiB = 4.0f;

// The look at the first bracket comes first, so only text that could be JSON is parsed; without
// the parse, a file cut off halfway would pass.
bool holdsJson (const juce::File& file)
{
    return AnalyticsJsonFile::isValid (file) && ! JsonNesting::parseOrDiscard (file.loadFileAsString().toStdString()).is_discarded();
}

bool holdsImage (const juce::File& file)
{
    return ImageAssetFile::isValid (file) && AssetImageDecoder::load (file).isValid();
}

std::pair<int, std::string> idAndNameOf (AssetPackBase* pack)
{
    if (auto* package = dynamic_cast<Package*> (pack))
        return { package->id, package->name };

    if (auto* fxPack = dynamic_cast<FXPack*> (pack))
        return { fxPack->id, fxPack->name };

    return { -1, {} };
}
} // namespace

AssetDownloader::AssetDownloader (AssetManager& owner)
    : assetManager (owner)
{
    speedRing.fill (initialSpeedMiB);
}

AssetDownloader::~AssetDownloader()
{
    // Cleared before the queue, so that a step still waiting on the message thread finds a false
    // flag and leaves the destroyed object alone.
    alive->store (false);
    queue.clear();
}

//==============================================================================
void AssetDownloader::addSampleToDownload (AudioFile* sample, std::string folder, AssetPackBase* pack)
{
    if (! folder.empty())
    {
        const auto directory = assetManager.getAssetFile ({}, folder);

        if (! directory.isDirectory() && directory.createDirectory().failed())
            std::cout << "can't create directory" << std::endl;
    }

    const auto target = assetManager.getAssetFile (folder, sample->name);

    if (target == juce::File())
        return;

    const auto keep = ContentHashSidecar::isUpToDate (target, sample->contentHash) && AudioSampleFile::isValid (target);

    if (! keep)
    {
        // The sidecar goes before the audio, so an interruption between the two cannot leave a
        // hash beside a missing file.
        AssetFileName::deleteStaleFile (ContentHashSidecar::getSidecarFile (target));
        AssetFileName::deleteStaleFile (target);
        enqueue (juce::URL (sample->sampleUrl), target, pack, sample);
    }

    if (sample->analyticsUrl.empty())
        return;

    const auto analytics = target.withFileExtension (assetManager.analyticsExtension);

    // No hash is compared for the analytics: a file already on disk is kept if its text opens with
    // a bracket, and only a fresh download gets the full parse.
    if (! AnalyticsJsonFile::isValid (analytics))
    {
        AssetFileName::deleteStaleFile (analytics);
        enqueue (juce::URL (sample->analyticsUrl), analytics, pack, sample);
    }
}

void AssetDownloader::addImageToDownload (const juce::URL& url, const juce::File& target, AssetPackBase* pack)
{
    if (target == juce::File() || ImageAssetFile::isValid (target))
        return;

    AssetFileName::deleteStaleFile (target);
    enqueue (url, target, pack, nullptr);
}

void AssetDownloader::enqueue (const juce::URL& url, const juce::File& target, AssetPackBase* pack, AudioFile* sample)
{
    auto record = std::make_unique<SampleDownloadTask>();
    record->url = url;
    record->target = target;
    record->pack = pack;
    record->audioFile = sample;
    queue.push_back (std::move (record));
    queueLength = static_cast<int> (queue.size());

    // The count is per file, not per sample: audio and analytics both queued add 2 to the pack,
    // and each is counted down on its own whether it arrives or fails.
    const std::lock_guard<std::mutex> guard (remainingLock);
    ++remainingPerPack[keyOf (pack)];
}

void AssetDownloader::countDown (AssetPackBase* pack)
{
    const std::lock_guard<std::mutex> guard (remainingLock);
    --remainingPerPack[keyOf (pack)];
}

// The kind keeps equal ids apart: package 7 is { 0, 7 } and FX pack 7 is { 1, 7 }.
AssetDownloader::PackKey AssetDownloader::keyOf (AssetPackBase* pack)
{
    if (auto* package = dynamic_cast<Package*> (pack))
        return { packageKind, package->id };

    if (auto* fxPack = dynamic_cast<FXPack*> (pack))
        return { fxPackKind, fxPack->id };

    return { packageKind, 0 };
}

int AssetDownloader::getRemaining (int packKind, int packId) const
{
    const std::lock_guard<std::mutex> guard (remainingLock);
    // Looked up with find, because operator[] would add an entry of 0 for an unknown pack and
    // countFinishedPacks would count it as finished.
    const auto found = remainingPerPack.find ({ packKind, packId });
    return found != remainingPerPack.end() ? found->second : 0;
}

int AssetDownloader::countFinishedPacks() const
{
    const std::lock_guard<std::mutex> guard (remainingLock);
    return static_cast<int> (std::count_if (remainingPerPack.begin(), remainingPerPack.end(), [] (const auto& entry) { return entry.second <= 0; }));
}

//==============================================================================
void AssetDownloader::startDownloads()
{
    {
        const std::lock_guard<std::mutex> guard (errorsLock);
        initErrors.clear();
    }

    totalTasks = static_cast<int> (queue.size());
    startNextDownloadTask();
}

void AssetDownloader::startNextDownloadTask()
{
    // Loops only past downloads that fail to begin; once one has begun, the method returns and
    // finished leads back here. An empty queue falls straight through, so a pass with nothing to
    // fetch still reports 1.0 and calls didDownloadSamples.
    while (! queue.empty())
    {
        auto& record = *queue.back();
        record.task = FileDownloadTask::create (record.url, record.target, *this, timeoutMs);

        if (record.task != nullptr && record.task->begin())
            return;

        // A file that cannot even be asked for is a failure of its own, and its pack moves on.
        record.task.reset();
        recordError (record, 0);
        countDown (record.pack);
        queue.pop_back();
        queueLength = static_cast<int> (queue.size());
    }

    if (assetManager.delegate != nullptr)
        assetManager.delegate->notifyAssetStatus (AssetStatus::DownloadingAssets, 1.0);

    assetManager.didDownloadSamples (getInitErrors());
}

bool AssetDownloader::cancelPendingDownloads()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto wasUnderWay = ! queue.empty();

    // Stopped in place, newest first, before anything is freed: a download thread that is still
    // finishing reads its own record.
    for (auto record = queue.rbegin(); record != queue.rend(); ++record)
        if ((*record)->task != nullptr)
            (*record)->task->cancel();

    queue.clear();
    queueLength = 0;

    // A step posted for the dropped pass holds the old flag and does nothing; a fresh flag is
    // needed because the downloader can be started again.
    alive->store (false);
    alive = std::make_shared<std::atomic<bool>> (true);
    return wasUnderWay;
}

std::vector<InitError> AssetDownloader::getInitErrors() const
{
    const std::lock_guard<std::mutex> guard (errorsLock);
    return initErrors;
}

void AssetDownloader::recordError (const SampleDownloadTask& record, int httpCode)
{
    const auto fileName = record.target.getFileName().toStdString();

    if (fileName.empty())
        return;

    const auto [packId, packName] = idAndNameOf (record.pack);
    const std::lock_guard<std::mutex> guard (errorsLock);
    initErrors.push_back ({ fileName, httpCode, packId, packName });
}

//==============================================================================
void AssetDownloader::finished (FileDownloadTask* task, bool success)
{
    const auto& record = *queue.back();
    const auto& partial = task->getPartialFile();

    if (const auto error = judge (record, success); error.has_value())
    {
        partial.deleteFile();

        // Audio and analytics records share one AudioFile, so the file name tells them apart.
        // Audio that failed with code 0 loses its sidecar, or an old hash could vouch for whatever
        // lies at the target.
        if (*error == 0 && record.audioFile != nullptr && record.target.getFileName().toStdString() == record.audioFile->name)
            AssetFileName::deleteStaleFile (ContentHashSidecar::getSidecarFile (record.target));

        recordError (record, *error);
    }

    continueOnMessageThread();
}

// A status other than 200 is returned unchanged; a 200 whose content is refused gives 0. So a
// missing file yields 404, while a text page sent in place of an image yields 0.
std::optional<int> AssetDownloader::judge (const SampleDownloadTask& record, bool success) const
{
    const auto status = record.task != nullptr ? record.task->getStatusCode() : 0;

    if (status != 200)
        return status;

    const auto partial = FileDownloadTask::partialFileFor (record.target);

    // moveFileTo would remove an empty folder in the target's place.
    if (! success || ! passesCheck (record, partial) || record.target.isDirectory() || ! partial.moveFileTo (record.target))
        return 0;

    // Written after the move, so the hash describes a file that is already in place.
    if (record.audioFile != nullptr && record.target.getFileName().toStdString() == record.audioFile->name)
        ContentHashSidecar::write (record.target, record.audioFile->contentHash);

    return std::nullopt;
}

bool AssetDownloader::passesCheck (const SampleDownloadTask& record, const juce::File& partial) const
{
    if (record.audioFile == nullptr)
        return holdsImage (partial);

    if (record.target.getFileName().toStdString() != record.audioFile->name)
        return holdsJson (partial);

    if (! AudioSampleFile::isValid (partial))
        return false;

    // A reader may open on a header alone, so at least one sample of audio is required too.
    const std::unique_ptr<juce::AudioFormatReader> reader (AudioFormatManagerSingleton::getInstance().createReaderFor (partial));
    return reader != nullptr && reader->lengthInSamples > 0;
}

void AssetDownloader::continueOnMessageThread()
{
    // Popping the entry destroys its task, which must not happen inside that task's own callback,
    // so the step is posted. The flag is captured by value and checked before anything else,
    // because the downloader may be gone by then.
    juce::MessageManager::callAsync ([this, token = alive]
                                     {
                                         if (! token->load())
                                             return;

                                         countDown (queue.back()->pack);
                                         queue.pop_back();
                                         queueLength = static_cast<int> (queue.size());
                                         startNextDownloadTask();
                                     });
}

//==============================================================================
void AssetDownloader::progress (FileDownloadTask* task, juce::int64 downloaded, juce::int64)
{
    const auto now = clock();

    // The first report of a task only sets the baseline, since its byte count cannot be compared
    // with the previous task's.
    if (task != lastTask)
    {
        lastTask = task;
        lastBytes = downloaded;
        lastSampleTime = now;
        ++taskSwitches;
    }
    else
    {
        const auto interval = now - lastSampleTime;
        const auto sampled = interval >= speedSampleIntervalMs;

        if (sampled)
            takeSpeedSample (now, interval, downloaded);

        reportSpeed (now, sampled);
    }

    // The file being fetched still counts as queued: with 10 files at the start and 7 left the
    // fraction is 0.3, and during the last file it is 0.9.
    if (assetManager.delegate != nullptr && totalTasks > 0)
        assetManager.delegate->notifyAssetStatus (AssetStatus::DownloadingAssets,
                                                  static_cast<double> (totalTasks - queueLength.load()) / totalTasks);
}

void AssetDownloader::takeSpeedSample (juce::int64 now, juce::int64 interval, juce::int64 downloaded)
{
    const auto delta = downloaded - lastBytes;

    if (delta < 0 && taskSwitches == 0)
        return;

    lastSampleTime = now;
    lastBytes = downloaded;
    // Bytes per millisecond become MiB per second: 1048576 bytes in 250 ms give 4.0. Each counted
    // task change then adds a tenth of the average file size, 0.192 at the default 1.92.
    auto speed = static_cast<float> (static_cast<double> (delta) * 1000.0 / static_cast<double> (interval) / 1048576.0);

    if (averageFileSizeMiB != 0.0f)
    {
        speed += averageFileSizeMiB * static_cast<float> (taskSwitches) / 10.0f;
        taskSwitches = 0;
    }

    // A zero sample is left out, so a stall keeps the last mean instead of pulling it down.
    if (speed != 0.0f)
    {
        speedRing[speedRingIndex] = speed;
        speedRingIndex = (speedRingIndex + 1) % speedRingSize;
    }
}

void AssetDownloader::reportSpeed (juce::int64 now, bool sampled)
{
    const auto mean = meanSpeed();
    const auto estimateDue = now - lastEstimateTime >= estimateIntervalMs;

    if (estimateDue)
    {
        lastEstimateTime = now;
        // Truncated to whole minutes: 550 files of 1.92 MiB at 4 MiB/s take 264 seconds, or 4.4
        // minutes, and 4 is reported.
        estimatedMinutes = static_cast<unsigned long> (static_cast<float> (queueLength.load()) * averageFileSizeMiB / mean / 60.0f);
    }

    if ((estimateDue || sampled) && assetManager.delegate != nullptr)
        assetManager.delegate->sendDownloadSpeedData (estimatedMinutes, mean);
}

float AssetDownloader::meanSpeed() const
{
    auto sum = 0.0f;

    for (const auto slot : speedRing)
        sum += slot;

    // The whole ring is the divisor because the constructor fills every slot: one sample of 8
    // among 39 slots of 4 gives 164 / 40 = 4.1.
    return sum / static_cast<float> (speedRingSize);
}
