/*
 * Exports a video with new music on a background thread. The thread executes run, which works
 * through temporary files and replaces the destination last. Results travel back as calls queued
 * on the message thread, each guarded by the cancel flag of its own export. The running flag is
 * touched only on the message thread and so needs no lock.
 */
#include "editor/VideoExportWorker.h"

#include "editor/ExportDestination.h"
#include "media/VideoExporter.h"
#include "services/AtomicFileWriter.h"

#include <juce_events/juce_events.h>

namespace
{
/** A file that is deleted when it goes out of scope. */
struct ScopedFileDeletion
{
    ~ScopedFileDeletion()
    {
        if (file != juce::File())
            file.deleteFile();
    }

    juce::File file;
};

/** The failure of the checks made before anything is written, or an empty text. */
std::string checkPaths (const VideoExportWorker::Job& job)
{
    if (ExportDestination::isSameFile (job.destination, job.source))
        return "You can't overwrite the source video file...";
    if (!job.source.existsAsFile())
        return "Source video file doesn't exist anymore...";
    if (job.destination.getFileName().isEmpty() || job.destination.isDirectory())
        return "Video destination is invalid...";

    return {};
}
} // namespace

VideoExportWorker::~VideoExportWorker()
{
    cancelAndJoin();
}

bool VideoExportWorker::start (Job job, Callbacks callbacks)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (running)
        return false;

    // The previous thread has posted its result but is still joinable; assigning a new thread over
    // a joinable one would terminate the program.
    if (thread.joinable())
        thread.join();

    running = true;
    // Each export gets a new flag, so queued calls of a cancelled export still see their own flag
    // set after the next one starts.
    cancelled = std::make_shared<std::atomic<bool>> (false);

    thread = std::thread ([this, job = std::move (job), callbacks = std::move (callbacks), flag = cancelled]
        {
        const auto post = [flag] (std::function<void()> call)
        {
            juce::MessageManager::callAsync ([flag, call = std::move (call)]
            {
                if (call && ! flag->load())
                    call();
            });
        };

        auto result = run (job, *flag, [&] { post (callbacks.conversionStarted); }, callbacks.progress);

        post ([this, finished = callbacks.finished, result = std::move (result)]
        {
            // Cleared before finished is called, so that callback may start the next export. The
            // flag check before this call also protects this from being used after destruction.
            running = false;
            if (finished)
                finished (result);
        }); });
    return true;
}

void VideoExportWorker::cancelAndJoin()
{
    if (cancelled != nullptr)
        cancelled->store (true);

    if (thread.joinable())
        thread.join();

    // The finished call that would have cleared this is now dropped.
    running = false;
}

VideoExportWorker::Result VideoExportWorker::run (const Job& job, const std::atomic<bool>& cancelledFlag, const std::function<void()>& conversionStarting, const std::function<void (double)>& progress)
{
    if (auto failure = checkPaths (job); !failure.empty())
        return { false, failure };

    ScopedFileDeletion music{ AtomicFileWriter::createTemporarySibling (job.temporaryFolder.getChildFile (job.destination.getFileNameWithoutExtension() + ".wav")) };
    if (music.file == juce::File() || SongAudioExporter::writeScratchFile (job.music, music.file).failed())
        return { false, "Failed to write audio data..." };

    if (conversionStarting)
        conversionStarting();

    ScopedFileDeletion output{ AtomicFileWriter::createTemporarySibling (job.destination) };
    if (output.file == juce::File())
        return { false, "Could not open output file" };

    const auto result = VideoExporter::exportVideoWithAudio (job.source.getFullPathName().toRawUTF8(),
        music.file.getFullPathName().toRawUTF8(),
        output.file.getFullPathName().toRawUTF8(),
        progress,
        &cancelledFlag);

    // On failure or cancellation both scoped deletions remove the temporary files, and the
    // destination has not been touched.
    if (!result.first)
        return result;

    if (const auto replaced = AtomicFileWriter::replace (job.destination, output.file); replaced.failed())
        return { false, replaced.getErrorMessage().toStdString() };

    // The file has taken the destination's place; an empty File makes the destructor skip its
    // delete.
    output.file = juce::File();
    return result;
}
