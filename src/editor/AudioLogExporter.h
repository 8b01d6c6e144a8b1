#pragma once

#include "editor/SongAudioExporter.h"
#include "engine/QALogFeedback.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class AudioKernel;
class ProjectDataController;
class Server;

/**
    Audio logs of the QA panel: the composed music as a WAV file and the composition debug log
    beside it in the "Logs" folder, both uploaded with the tester's rating and comment.

    What the files hold is taken on the message thread when an export is prepared: the music
    copied out of the score song and the report's text, so no other thread ever reads the song
    or the project. Each export then runs on a thread of its own, which writes the two files and
    starts the upload; several may run at once, each with its own files. The reports reach the
    message thread.

    The owner cancels and joins (or destroys the exporter) before anything its callbacks use
    goes: no callback runs afterwards. An upload already on its way ends on the server's own task,
    unheard. Message thread, except where a function says otherwise.
*/
class AudioLogExporter
{
public:
    /** What one export writes and sends; it reads nothing else. */
    struct Job
    {
        SongAudioExporter::Music music;
        /** The composition debug log, lines ending in a line feed; empty without a score song. */
        juce::String report;
        QALogFeedback feedback;
        int packageId = -1;
        juce::File logsFolder;
        /** Both files' name without the extension. */
        juce::String fileStem;

        juce::File getAudioFile() const { return logsFolder.getChildFile (fileStem + ".wav"); }
        juce::File getReportFile() const { return logsFolder.getChildFile (fileStem + ".md"); }
    };

    enum class Outcome
    {
        failed,       ///< a file could not be written
        savedLocally, ///< both written; there is no server to send them to
        uploaded,
        uploadFailed ///< both written; the server did not take them
    };

    struct Callbacks
    {
        /** The share done: 0.1 once both files are written, then 0.1 + 0.9 × sent ÷ total. */
        std::function<void (double)> progress;
        /** Once per export that was not cancelled. */
        std::function<void (Outcome)> finished;
    };

    /** @param server  where the logs go; may be null (then they are only written). Not owned,
                       outlives every upload this exporter starts. */
    explicit AudioLogExporter (Server* server);

    /** Cancels and joins. */
    ~AudioLogExporter();

    //==============================================================================
    /**
        Copies what an export needs: the score song's music and the report on it with the
        feedback. The files are named after the local time and the first 8 hexadecimal digits of
        randomValue.
    */
    static Job prepare (const AudioKernel& kernel,
        const ProjectDataController& controller,
        const QALogFeedback& feedback,
        const juce::File& logsFolder,
        juce::Time now,
        uint64_t randomValue);

    /** "audio_log_" + the local time as %Y-%m-%d_%H-%M-%S + "_" + the tag. */
    static juce::String makeFileStem (juce::Time now, uint64_t randomValue);

    /** What the user is told of the outcome. */
    static juce::String describe (Outcome outcome);

    //==============================================================================
    /** Starts the export on a thread of its own. */
    void start (Job job, Callbacks callbacks);

    /** Stops hearing every export: waits for the threads still writing, skips the uploads not
        yet started and drops every report not yet delivered. */
    void cancelAndJoin();

    /** Exports whose outcome has not been delivered yet. */
    int getNumRunning() const noexcept;

    /** Any thread: creates the folder and writes the music, then the report with CR LF line
        ends. False when any of it failed. */
    static bool writeFiles (const Job& job);

private:
    struct Shared;

    struct Run
    {
        std::shared_ptr<Shared> shared;
        std::thread thread;
    };

    void removeEndedRuns();
    /** Any thread: has call run on the message thread unless the export is cancelled by then. */
    static void post (const std::shared_ptr<Shared>& shared, std::function<void (Shared&)> call);
    static void postProgress (const std::shared_ptr<Shared>& shared, double share);
    static void postOutcome (const std::shared_ptr<Shared>& shared, Outcome outcome);
    static void runJob (const Job& job, Server* server, const std::shared_ptr<Shared>& shared);

    Server* const server;
    std::vector<Run> runs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioLogExporter)
};
