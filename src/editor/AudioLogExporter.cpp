/*
 * Saves music and a text report to disk on a background thread, then hands both files to the
 * server if there is one. A job is prepared on the message thread and moved into the thread that
 * runs it. The state of a run is shared by its thread, its upload callbacks and its queued
 * messages, so it lasts until the last of them is done. Reports return through one posting
 * function that looks for cancellation both before queueing and on delivery. A finished run stays
 * listed until a later start removes it or everything is cancelled.
 */
#include "editor/AudioLogExporter.h"

#include "engine/AudioKernel.h"
#include "engine/CompositionDebugMarkdown.h"
#include "project/CompositionDebugProjectCopy.h"
#include "project/ProjectDataController.h"
#include "services/AtomicFileWriter.h"
#include "services/Server.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <string>

/** What an export's thread, its upload's task and the reports it posts share. */
struct AudioLogExporter::Shared
{
    // Atomic because the message thread sets it while the export's thread and the upload's
    // callbacks may read it.
    std::atomic<bool> cancelled{ false };
    // Set as the last act of the thread, so a join after seeing it true hardly waits.
    std::atomic<bool> threadEnded{ false };
    /** Message thread only, like everything below. */
    bool outcomeDelivered = false;
    // Filled before the thread starts and emptied only after it has been joined.
    Callbacks callbacks;
};

namespace
{
constexpr double writtenShare = 0.1;

/** The text's UTF-8 with a carriage return before every line feed, in one pass: a replacement
    per line would copy the whole report for each of its lines. */
std::string withCrLf (const juce::String& text)
{
    // Working on bytes is enough: in UTF-8 the line feed byte never occurs inside a longer
    // character.
    const auto* bytes = text.toRawUTF8();
    const auto* end = bytes + text.getNumBytesAsUTF8();
    std::string result;
    // One extra byte per line feed: "a", line feed, "b" needs 3 + 1 = 4.
    result.reserve (static_cast<size_t> (end - bytes) + static_cast<size_t> (std::count (bytes, end, '\n')));

    for (const auto* byte = bytes; byte != end; ++byte)
    {
        if (*byte == '\n')
            result += '\r';

        result += *byte;
    }

    return result;
}
} // namespace

AudioLogExporter::AudioLogExporter (Server* serverToUse)
    : server (serverToUse)
{
}

AudioLogExporter::~AudioLogExporter()
{
    // Destroying a std::thread that is still joinable ends the program, so the runs must be joined
    // before the members go.
    cancelAndJoin();
}

//==============================================================================
AudioLogExporter::Job AudioLogExporter::prepare (const AudioKernel& kernel,
    const ProjectDataController& controller,
    const QALogFeedback& feedback,
    const juce::File& logsFolder,
    juce::Time now,
    uint64_t randomValue)
{
    JUCE_ASSERT_MESSAGE_THREAD

    Job job;
    job.music = SongAudioExporter::render (kernel);
    job.feedback = feedback;
    job.packageId = controller.projectData.packageId;
    job.logsFolder = logsFolder;
    job.fileStem = makeFileStem (now, randomValue);

    // Without a score song the report stays empty and the job is still returned.
    if (const auto* song = kernel.getSong (AudioKernel::Slot::score))
        job.report = buildCompositionDebugLog (song, copyCompositionDebugProject (controller), feedback);

    return job;
}

juce::String AudioLogExporter::makeFileStem (juce::Time now, uint64_t randomValue)
{
    // The time in the name is only as fine as a second, so the tag is what sets apart exports made
    // within the same one. toHexString writes no leading zeros, so a small value gives a shorter
    // tag: 0xabc gives "abc".
    const auto tag = juce::String::toHexString ((juce::int64) randomValue).substring (0, 8);
    return "audio_log_" + now.formatted ("%Y-%m-%d_%H-%M-%S") + "_" + tag;
}

juce::String AudioLogExporter::describe (Outcome outcome)
{
    switch (outcome)
    {
        case Outcome::failed:
            return "Audio log export failed.";
        case Outcome::savedLocally:
            return "Your audio log has been successfully exported.";
        case Outcome::uploaded:
            return "Your audio log has been successfully sent.";
        case Outcome::uploadFailed:
            return "Log saved locally, but upload to server failed.";
    }

    return {};
}

//==============================================================================
void AudioLogExporter::start (Job job, Callbacks callbacks)
{
    JUCE_ASSERT_MESSAGE_THREAD

    removeEndedRuns();

    auto shared = std::make_shared<Shared>();
    shared->callbacks = std::move (callbacks);

    Run run;
    run.shared = shared;
    // Captures the server pointer and the shared state by value, but not this, so the thread never
    // touches runs, which belongs to the message thread.
    run.thread = std::thread ([job = std::move (job), serverToUse = server, shared]
        {
        runJob (job, serverToUse, shared);
        shared->threadEnded = true; });
    runs.push_back (std::move (run));
}

void AudioLogExporter::cancelAndJoin()
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto& run : runs)
        run.shared->cancelled = true;

    // A second loop, so that every run is already flagged before the first join blocks; the
    // threads then wind down side by side.
    for (auto& run : runs)
    {
        // A thread inside writeFiles completes it first, as nothing in there looks at the flag.
        if (run.thread.joinable())
            run.thread.join();

        // Only the message thread calls them, so nothing is calling them now.
        run.shared->callbacks = {};
    }

    // Queued messages and upload callbacks may still hold their shared state; they find it
    // cancelled and do nothing.
    runs.clear();
}

int AudioLogExporter::getNumRunning() const noexcept
{
    // A run whose thread has ended still counts while its upload is under way.
    return (int) std::count_if (runs.begin(), runs.end(), [] (const Run& run)
        { return !run.shared->outcomeDelivered; });
}

bool AudioLogExporter::writeFiles (const Job& job)
{
    // Another export may make the folder at the same moment, which this one's attempt then calls a failure.
    job.logsFolder.createDirectory();
    if (!job.logsFolder.isDirectory())
        return false;

    // If the music fails, the report is not attempted; if only the report fails, nothing here
    // removes the music file.
    return SongAudioExporter::writeToFile (job.music, job.getAudioFile()).wasOk() && AtomicFileWriter::writeText (job.getReportFile(), withCrLf (job.report)).wasOk();
}

//==============================================================================
void AudioLogExporter::removeEndedRuns()
{
    runs.erase (std::remove_if (runs.begin(), runs.end(), [] (Run& run)
                    {
                                    // Both are needed: the thread can end long before the upload
                                    // answers, and an outcome can be delivered just before the
                                    // thread sets its flag.
                                    if (! run.shared->threadEnded || ! run.shared->outcomeDelivered)
                                        return false;

                                    // Must come before the element is overwritten or erased, since
                                    // either would end the program while the thread is joinable.
                                    run.thread.join();
                                    return true; }),
        runs.end());
}

void AudioLogExporter::post (const std::shared_ptr<Shared>& shared, std::function<void (Shared&)> call)
{
    if (shared->cancelled)
        return;

    // The message holds its own reference to the shared state, which therefore exists even if the
    // exporter is gone by then.
    juce::MessageManager::callAsync ([shared, call = std::move (call)]
        {
        // Checked again because the export may be cancelled while the message waits. Cancelling
        // also happens on the message thread, so it cannot slip in between this check and the
        // call.
        if (! shared->cancelled)
            call (*shared); });
}

void AudioLogExporter::postProgress (const std::shared_ptr<Shared>& shared, double share)
{
    post (shared, [share] (Shared& state)
        {
        if (state.callbacks.progress)
            state.callbacks.progress (share); });
}

void AudioLogExporter::postOutcome (const std::shared_ptr<Shared>& shared, Outcome outcome)
{
    post (shared, [outcome] (Shared& state)
        {
        // Set before the callback, so that a handler asking getNumRunning no longer finds this run
        // counted.
        state.outcomeDelivered = true;
        if (state.callbacks.finished)
            state.callbacks.finished (outcome); });
}

void AudioLogExporter::runJob (const Job& job, Server* server, const std::shared_ptr<Shared>& shared)
{
    if (!writeFiles (job))
    {
        postOutcome (shared, Outcome::failed);
        return;
    }

    postProgress (shared, writtenShare);

    if (server == nullptr)
    {
        postOutcome (shared, Outcome::savedLocally);
        return;
    }

    // The last point at which the upload can be skipped; after the call below, cancelling only
    // silences its reports.
    if (shared->cancelled)
        return;

    // The callbacks capture only the shared state, so they do not depend on the job, which goes
    // when the thread ends. With 50 of 200 sent, the progress is 0.1 + 0.9 × 0.25 = 0.325.
    server->postAudioLog (
        job.getAudioFile(),
        job.getReportFile(),
        job.feedback.comment,
        job.feedback.rating,
        job.packageId,
        [shared] (bool ok, int)
        { postOutcome (shared, ok ? Outcome::uploaded : Outcome::uploadFailed); },
        [shared] (int sent, int total)
        {
            // Rounding, or a transfer counting more than it announced, must not pass the end of the bar.
            if (total > 0)
                postProgress (shared, juce::jmin (1.0, writtenShare + (1.0 - writtenShare) * (double) sent / (double) total));
        });
}
