#pragma once

#include "editor/SongAudioExporter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

/**
    Runs a video export on a thread of its own: checks the destination and the source, writes
    the music (rendered beforehand on the message thread) to a temporary WAV file, and has the
    video copied with that music into a temporary file beside the destination, which replaces
    the destination only when complete. A failure or a cancellation leaves the destination as
    it was and no temporary file behind.

    The owner starts one export at a time and must cancel and join (or destroy the worker)
    before it destroys anything the callbacks use. Message thread, except run and the progress
    callback, which run on the export's thread.
*/
class VideoExportWorker
{
public:
    /** What an export needs; it reads nothing else. */
    struct Job
    {
        juce::File source;
        juce::File destination;
        SongAudioExporter::Music music;
        /** Where the music's WAV file lies during the export: a folder of this process. */
        juce::File temporaryFolder;
    };

    /** true with an empty text on success, else false with the failure's text. */
    using Result = std::pair<bool, std::string>;

    struct Callbacks
    {
        /** Message thread: the checks passed and the conversion begins. */
        std::function<void()> conversionStarted;
        /** Export thread: the conversion's share done, 0 to 1, only growing. */
        std::function<void (double)> progress;
        /** Message thread, once per export that was not cancelled. */
        std::function<void (const Result&)> finished;
    };

    VideoExportWorker() = default;

    /** Cancels and joins. */
    ~VideoExportWorker();

    /** Starts the export; false, starting nothing, while another one is running. */
    bool start (Job job, Callbacks callbacks);

    /** From start until finished has been delivered (or the export was cancelled). */
    bool isRunning() const noexcept { return running; }

    /** Ends a running export as soon as the conversion allows, waits for its thread, and drops
        the calls it posted that have not been delivered: no callback runs afterwards. */
    void cancelAndJoin();

    /** The export itself, on the calling thread: conversionStarting is called when the checks
        passed and the music is written, just before the conversion. */
    static Result run (const Job& job, const std::atomic<bool>& cancelled, const std::function<void()>& conversionStarting, const std::function<void (double)>& progress);

private:
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancelled;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoExportWorker)
};
