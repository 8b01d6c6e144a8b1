#include "editor/AudioLogExporter.h"
#include "GuiTestSupport.h"
#include "PageTestSupport.h"
#include "SignedInServer.h"
#include "TemporaryFolder.h"
#include "engine/AudioKernel.h"
#include "engine/CompositionDebugMarkdown.h"
#include "project/CompositionDebugProjectCopy.h"
#include "project/ProjectDataController.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using Outcome = AudioLogExporter::Outcome;

/** What an export reported, in order. */
struct Reports
{
    std::vector<double> progress;
    std::vector<Outcome> outcomes;

    // The lambdas hold the address of this object, so it has to stay alive and in place for as
    // long as the exporter may still report.
    AudioLogExporter::Callbacks callbacks()
    {
        return { [this] (double share)
            { progress.push_back (share); },
            [this] (Outcome outcome)
            { outcomes.push_back (outcome); } };
    }
};

// Reads the raw bytes with no conversion of line ends or text encoding, which the CR LF
// comparisons depend on.
std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

/** A composed 6-second project of two sections, a tester's feedback, and a stand-in server at
    which a client is signed in. */
class AudioLogExporterTest : public GuiTestSupport::GuiTest,
                             protected SignedInServer
{
protected:
    // The package id is set before any job is prepared, because the upload has to carry it as
    // "101".
    AudioLogExporterTest()
    {
        controller.projectData.packageId = 101;
        project.compose (6.0);
    }

    // The fixed arguments give the stem audio_log_2026-03-05_14-07-09_9f3a0c11. Months count from
    // 0 in juce::Time, so the 2 stands for March, and the final true asks for local time.
    AudioLogExporter::Job prepare (const juce::File& logsFolder)
    {
        // 5 March 2026, 14:07:09 local time.
        return AudioLogExporter::prepare (kernel, controller, feedback, logsFolder, juce::Time (2026, 2, 5, 14, 7, 9, 0, true), 0x9f3a0c11d2e4b657ull);
    }

    /** Runs an export to its end. */
    Reports exportWith (AudioLogExporter& exporter, AudioLogExporter::Job job)
    {
        // Returns as soon as the first outcome is in. If none comes in time the expectation fails
        // and the outcomes are empty.
        Reports reports;
        exporter.start (std::move (job), reports.callbacks());
        EXPECT_TRUE (GuiTestSupport::runUntil ([&]
            { return !reports.outcomes.empty(); }));
        return reports;
    }

    // The order of these members matters, since they are initialised from top to bottom: logs is
    // derived from folder, and controller and kernel refer into project.
    TemporaryFolder folder;
    juce::File logs = folder.getChildFile ("Logs");
    PageTestSupport::ComposedProject project{ { 0, 2 } };
    ProjectDataController& controller = project.controller;
    AudioKernel& kernel = project.kernel;
    // The line break in the text shows that the upload sends the feedback unchanged, although the
    // report file gets CR LF line ends.
    QALogFeedback feedback{ 4, "Drums too loud\nin the climax" };
};
} // namespace

//==============================================================================
TEST (AudioLogFileNames, TheStemHoldsTheLocalTimeAndUpToEightHexDigitsOfTheRandomValue)
{
    struct Case
    {
        uint64_t random;
        const char* tag;
    };

    // The tag is the first eight digits of the value written in hexadecimal without leading zeros.
    // 0xABC therefore gives "abc" with no padding, and 0x00000000ffffffff gives "ffffffff", where
    // taking the upper half of the 64 bits would give zero.
    const Case cases[]{ { 0x9f3a0c11d2e4b657ull, "9f3a0c11" }, { 0xABCull, "abc" }, { 0x00000000ffffffffull, "ffffffff" }, { 0, "0" } };

    for (const auto& c : cases)
        EXPECT_EQ (AudioLogExporter::makeFileStem (juce::Time (2026, 2, 5, 14, 7, 9, 0, true), c.random), juce::String ("audio_log_2026-03-05_14-07-09_") + c.tag);
}

TEST_F (AudioLogExporterTest, BothFilesLandInLogsAndAreUploadedWithTheFeedback)
{
    // The expected report is built before the edits below, from the same song, project and
    // feedback that the job is prepared from.
    const auto expectedReport = buildCompositionDebugLog (kernel.getSong (AudioKernel::Slot::score), copyCompositionDebugProject (controller), feedback);
    auto job = prepare (logs);

    // Later edits of the project and the music do not reach the export.
    controller.projectData.packageId = 5;
    // An exporter that read the live objects would be found out by these edits: the upload would
    // carry package id 5, and the changed gain would alter the music whose peak is checked below.
    kernel.getSong (AudioKernel::Slot::score)->getTrack (0).gain = -40.0f;

    AudioLogExporter exporter (server.get());
    const auto reports = exportWith (exporter, std::move (job));
    EXPECT_EQ (reports.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_EQ (AudioLogExporter::describe (Outcome::uploaded), "Your audio log has been successfully sent.");

    ASSERT_FALSE (reports.progress.empty());
    // 0.1 is reported once both files are written. The upload's progress follows it, so the values
    // may not fall and must end above 0.1 and at most at 1.0.
    EXPECT_DOUBLE_EQ (reports.progress.front(), 0.1);
    EXPECT_TRUE (std::is_sorted (reports.progress.begin(), reports.progress.end()));
    EXPECT_GT (reports.progress.back(), 0.1);
    EXPECT_LE (reports.progress.back(), 1.0);

    const auto wav = logs.getChildFile ("audio_log_2026-03-05_14-07-09_9f3a0c11.wav");
    const auto md = wav.withFileExtension ("md");
    EXPECT_EQ (readBytes (md), expectedReport.replace ("\n", "\r\n").toStdString());
    EXPECT_EQ (juce::String (readBytes (md)).removeCharacters ("\r"), expectedReport) << "no line end but CR LF";

    juce::WavAudioFormat format;
    // The reader takes over the file stream, and the true has the stream deleted as well if no
    // reader can be made.
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ ((size_t) reader->lengthInSamples, kernel.getSong (AudioKernel::Slot::score)->getLength());
    EXPECT_EQ (reader->bitsPerSample, 24u);
    // One range for one channel is enough, since the check just asks that the music is audible.
    juce::Range<float> levels[1];
    reader->readMaxLevels (0, reader->lengthInSamples, levels, 1);
    EXPECT_GT (levels[0].getEnd(), 0.1f) << "the music as it was when the export started";

    const auto uploads = standIn.getRequests (audioLogPath);
    ASSERT_EQ (uploads.size(), 1u);
    EXPECT_EQ (uploads[0].fields, (std::map<std::string, std::string>{ { "note", "4" }, { "packageId", "101" }, { "text", "Drums too loud\nin the climax" }, { "version", "1.4" } }));
    ASSERT_EQ (uploads[0].files.size(), 2u);
    // The two files are matched by their form field, so their order in the upload does not matter.
    // Comparing inside EXPECT_TRUE keeps a failure from printing a whole WAV file.
    for (const auto& file : uploads[0].files)
        EXPECT_TRUE (file.content == readBytes (file.field == "audioFile" ? wav : md)) << file.field;

    EXPECT_EQ (exporter.getNumRunning(), 0);
}

TEST_F (AudioLogExporterTest, EveryFailureIsReportedAndWrittenFilesStay)
{
    // The arrange function runs after prepare() and before start(), so it can spoil the job, the
    // disk or the server. filesStay says whether both files must exist at the end.
    struct Case
    {
        const char* name;
        std::function<void (AudioLogExporter::Job&)> arrange;
        bool withServer;
        Outcome outcome;
        const char* message;
        bool filesStay;
    };

    const Case cases[]{
        { "no server to send to", [] (auto&) {}, false, Outcome::savedLocally, "Your audio log has been successfully exported.", true },
        { "server refuses", [this] (auto&)
            { standIn.setPathFault (audioLogPath, { 500, std::nullopt, -1, {}, {} }); },
            true,
            Outcome::uploadFailed,
            "Log saved locally, but upload to server failed.",
            true },
        { "no music", [] (auto& job)
            { job.music = {}; },
            true,
            Outcome::failed,
            "Audio log export failed.",
            false },
        { "Logs cannot be made", [this] (auto& job)
            {
                // The parent of the logs folder is made a plain file, so no folder can be created
                // beneath it.
                job.logsFolder = folder.getChildFile ("plain-file").getChildFile ("Logs");
                job.logsFolder.getParentDirectory().replaceWithText ("not a folder");
            },
            true,
            Outcome::failed,
            "Audio log export failed.",
            false },
        { "report cannot be written", [] (auto& job)
            { job.getReportFile().createDirectory(); },
            true,
            Outcome::failed,
            "Audio log export failed.",
            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one server and one folder. Without these resets the fault from "server
        // refuses" would reach later cases, the request counts would add up, and files left by an
        // earlier case would look like output of a failed one.
        standIn.clearFaults();
        standIn.clearRecord();
        logs.deleteRecursively();

        auto job = prepare (logs);
        c.arrange (job);
        // The path is taken now because the job is moved into the exporter below.
        const auto wav = job.getAudioFile();

        AudioLogExporter exporter (c.withServer ? server.get() : nullptr);
        const auto reports = exportWith (exporter, std::move (job));

        EXPECT_EQ (reports.outcomes, std::vector<Outcome>{ c.outcome });
        EXPECT_EQ (AudioLogExporter::describe (c.outcome), c.message);
        // A failed export reports no progress at all, because the first value comes after both
        // files are written.
        EXPECT_EQ (reports.progress.empty(), c.outcome == Outcome::failed) << "0.1 once both files are written";
        EXPECT_EQ (wav.existsAsFile() && wav.withFileExtension ("md").existsAsFile(), c.filesStay);
        // The refused upload is tried once and not repeated. The other cases never reach the
        // server: one has none, and the rest fail before the upload.
        EXPECT_EQ (standIn.countRequests (audioLogPath), c.outcome == Outcome::uploadFailed ? 1 : 0);
    }
}

TEST_F (AudioLogExporterTest, TeardownDuringTheUploadJoinsAndNothingIsReportedAfterwards)
{
    // The server holds back its answer, so the upload is certain to be still under way when the
    // exporter is destroyed.
    holdAudioLogs();

    // Declared outside the inner block so that it outlives the exporter, and a late report would
    // be seen here instead of writing to a dead object.
    Reports reports;
    {
        AudioLogExporter exporter (server.get());
        exporter.start (prepare (logs), reports.callbacks());
        // Waiting for the request to arrive means that both files are already written and the
        // upload has begun.
        ASSERT_TRUE (standIn.waitForArrivals (audioLogPath, 1, std::chrono::seconds (30)));
        EXPECT_EQ (exporter.getNumRunning(), 1);
    }

    // The held request ends now; what it reports must go nowhere.
    standIn.stop();
    server.reset();
    // Delivers messages that are still queued, so a report posted before or during the teardown
    // would show up in the check below.
    GuiTestSupport::flushMessages();
    EXPECT_TRUE (reports.outcomes.empty());
    EXPECT_TRUE (logs.getChildFile ("audio_log_2026-03-05_14-07-09_9f3a0c11.md").existsAsFile());
}

TEST_F (AudioLogExporterTest, TwoExportsRunSideBySideWithTheirOwnFiles)
{
    AudioLogExporter exporter (server.get());
    Reports first, second;
    exporter.start (prepare (logs), first.callbacks());
    // Same second, another random value: the tag "1234" alone keeps the two pairs of files apart.
    exporter.start (AudioLogExporter::prepare (kernel, controller, feedback, logs, juce::Time (2026, 2, 5, 14, 7, 9, 0, true), 0x1234), second.callbacks());

    ASSERT_TRUE (GuiTestSupport::runUntil ([&]
        { return !first.outcomes.empty() && !second.outcomes.empty(); }));
    EXPECT_EQ (first.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_EQ (second.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_TRUE (logs.getChildFile ("audio_log_2026-03-05_14-07-09_1234.wav").existsAsFile());
    EXPECT_EQ (standIn.countRequests (audioLogPath), 2);
}

TEST_F (AudioLogExporterTest, ALongReportIsWrittenWithCrLfLineEndsInOnePass)
{
    // Each line end was once replaced by copying the whole report, a time growing with the
    // square of the lines: 46 s for 50 000 of these lines, about an hour for 500 000, far beyond
    // the test's timeout. One pass takes milliseconds.
    constexpr int lines = 500000;
    // The line holds a character of three UTF-8 bytes, so the text has more bytes than characters,
    // and a writer that mixes up the two counts would cut or garble the file.
    const auto line = juce::String::fromUTF8 ("| `\xe2\x98\x85` | -12.00 LUFS |");
    auto job = prepare (logs);
    job.report = juce::String::repeatedString (line + "\n", lines);

    // Calls the writing step directly, so neither an exporter nor the server takes part in the
    // time measured.
    ASSERT_TRUE (AudioLogExporter::writeFiles (job));
    // A plain comparison, because EXPECT_EQ would print half a million lines on a failure.
    EXPECT_TRUE (readBytes (job.getReportFile()) == juce::String::repeatedString (line + "\r\n", lines).toStdString());
}
