#include "editor/AudioLogExporter.h"
#include "DemoUniverseLibrary.h"
#include "GuiTestSupport.h"
#include "SeededRandomSource.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"
#include "engine/AudioKernel.h"
#include "engine/CompositionDebugMarkdown.h"
#include "engine/Score.h"
#include "project/CompositionDebugProjectCopy.h"
#include "project/PackageLookup.h"
#include "project/ProjectDataController.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using Outcome = AudioLogExporter::Outcome;

struct CurrentPackage : PackageLookup
{
    Package* findPackage (int) override { return current; }
    Package* getCurrentPackage() override { return current; }
    void setCurrentPackage (Package* package) override { current = package; }
    Package* current = nullptr;
};

/** What an export reported, in order. */
struct Reports
{
    std::vector<double> progress;
    std::vector<Outcome> outcomes;

    AudioLogExporter::Callbacks callbacks()
    {
        return { [this] (double share)
            { progress.push_back (share); },
            [this] (Outcome outcome)
            { outcomes.push_back (outcome); } };
    }
};

std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

/**
    A composed 6-second project of two sections (the music rendered), a tester's feedback, and
    a stand-in server at which a client is signed in.
*/
class AudioLogExporterTest : public GuiTestSupport::GuiTest
{
protected:
    AudioLogExporterTest()
    {
        assets.current = library.findPackage (101);
        controller.projectData.packageId = 101;
        kernel.prepareToPlay (2, 44100.0);

        auto& sections = controller.projectData.sections.list;
        sections.clear();
        std::vector<TimeMarker> markers;
        for (const auto& [id, type, bar] : { std::tuple (1, ScorePartType::Start, 0), std::tuple (2, ScorePartType::Climax, 1) })
        {
            auto section = std::make_unique<SectionSettings>();
            section->timeMarker.uniqueId = id;
            section->timeMarker.type = type;
            section->timeMarker.scoreTime = ScoreTime (bar, 0);
            markers.push_back (section->timeMarker);
            sections.push_back (std::move (section));
        }
        kernel.buildAudio (assets, markers, score, musicVolume, videoVolume, 6.0, HistoryEvent::None);

        DeploymentSettings deployment;
        deployment.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (deployment);
        auto state = Server::LoginState{};
        server->askAuthentication ("qa@example.com", "secret", [&state] (Server::LoginState s)
            { state = s; });
        EXPECT_EQ (state, Server::LoginState::LoggedIn);
    }

    static StandInServer::Options standInOptions()
    {
        StandInServer::Options options;
        options.accounts = { { "qa@example.com", "secret", "Q", "A", true } };
        return options;
    }

    AudioLogExporter::Job prepare (const juce::File& logs)
    {
        // 5 March 2026, 14:07:09 local time.
        return AudioLogExporter::prepare (kernel, controller, feedback, logs, juce::Time (2026, 2, 5, 14, 7, 9, 0, true), 0x9f3a0c11d2e4b657ull);
    }

    /** Runs an export to its end. */
    Reports exportWith (AudioLogExporter& exporter, AudioLogExporter::Job job)
    {
        Reports reports;
        exporter.start (std::move (job), reports.callbacks());
        EXPECT_TRUE (GuiTestSupport::runUntil ([&]
            { return !reports.outcomes.empty(); }));
        return reports;
    }

    SeededRandomSource random{ 3 };
    RandomSource::ScopedOverride randomOverride{ random };
    TemporaryFolder folder;
    juce::File logs = folder.getChildFile ("Logs");
    DemoUniverse universe = DemoUniverse::generate (folder.getChildFile ("universe"), { 2, 1, 5 });
    DemoUniverseLibrary library{ universe };
    CurrentPackage assets;
    ProjectDataController controller{ assets };
    AudioKernel kernel;
    Score score;
    TrackSettings musicVolume{ -20.0f };
    TrackSettings videoVolume{ 0.0f };
    QALogFeedback feedback{ 4, "Drums too loud\nin the climax" };
    StandInServer standIn{ standInOptions() };
    std::unique_ptr<Server> server = std::make_unique<Server>();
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

    const Case cases[]{ { 0x9f3a0c11d2e4b657ull, "9f3a0c11" }, { 0xABCull, "abc" }, { 0x00000000ffffffffull, "ffffffff" }, { 0, "0" } };

    for (const auto& c : cases)
        EXPECT_EQ (AudioLogExporter::makeFileStem (juce::Time (2026, 2, 5, 14, 7, 9, 0, true), c.random), juce::String ("audio_log_2026-03-05_14-07-09_") + c.tag);
}

TEST_F (AudioLogExporterTest, BothFilesLandInLogsAndAreUploadedWithTheFeedback)
{
    const auto expectedReport = buildCompositionDebugLog (kernel.getSong (AudioKernel::Slot::score), copyCompositionDebugProject (controller), feedback);
    auto job = prepare (logs);

    // Later edits of the project and the music do not reach the export.
    controller.projectData.packageId = 5;
    kernel.getSong (AudioKernel::Slot::score)->getTrack (0).gain = -40.0f;

    AudioLogExporter exporter (server.get());
    const auto reports = exportWith (exporter, std::move (job));
    EXPECT_EQ (reports.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_EQ (AudioLogExporter::describe (Outcome::uploaded), "Your audio log has been successfully sent.");

    ASSERT_FALSE (reports.progress.empty());
    EXPECT_DOUBLE_EQ (reports.progress.front(), 0.1);
    EXPECT_TRUE (std::is_sorted (reports.progress.begin(), reports.progress.end()));
    EXPECT_GT (reports.progress.back(), 0.1);
    EXPECT_LE (reports.progress.back(), 1.0);

    const auto wav = logs.getChildFile ("audio_log_2026-03-05_14-07-09_9f3a0c11.wav");
    const auto md = wav.withFileExtension ("md");
    EXPECT_EQ (readBytes (md), expectedReport.replace ("\n", "\r\n").toStdString());
    EXPECT_EQ (juce::String (readBytes (md)).removeCharacters ("\r"), expectedReport) << "no line end but CR LF";

    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ ((size_t) reader->lengthInSamples, kernel.getSong (AudioKernel::Slot::score)->getLength());
    EXPECT_EQ (reader->bitsPerSample, 24u);
    juce::Range<float> levels[1];
    reader->readMaxLevels (0, reader->lengthInSamples, levels, 1);
    EXPECT_GT (levels[0].getEnd(), 0.1f) << "the music as it was when the export started";

    const auto uploads = standIn.getRequests ("api/v2/private/audiolog");
    ASSERT_EQ (uploads.size(), 1u);
    EXPECT_EQ (uploads[0].fields, (std::map<std::string, std::string>{ { "note", "4" }, { "packageId", "101" }, { "text", "Drums too loud\nin the climax" }, { "version", "1.4" } }));
    ASSERT_EQ (uploads[0].files.size(), 2u);
    for (const auto& file : uploads[0].files)
        EXPECT_TRUE (file.content == readBytes (file.field == "audioFile" ? wav : md)) << file.field;

    EXPECT_EQ (exporter.getNumRunning(), 0);
}

TEST_F (AudioLogExporterTest, EveryFailureIsReportedAndWrittenFilesStay)
{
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
            { standIn.setPathFault ("api/v2/private/audiolog", { 500, std::nullopt, -1, {}, {} }); },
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
        standIn.clearFaults();
        standIn.clearRecord();
        logs.deleteRecursively();

        auto job = prepare (logs);
        c.arrange (job);
        const auto wav = job.getAudioFile();

        AudioLogExporter exporter (c.withServer ? server.get() : nullptr);
        const auto reports = exportWith (exporter, std::move (job));

        EXPECT_EQ (reports.outcomes, std::vector<Outcome>{ c.outcome });
        EXPECT_EQ (AudioLogExporter::describe (c.outcome), c.message);
        EXPECT_EQ (reports.progress.empty(), c.outcome == Outcome::failed) << "0.1 once both files are written";
        EXPECT_EQ (wav.existsAsFile() && wav.withFileExtension ("md").existsAsFile(), c.filesStay);
        EXPECT_EQ (standIn.countRequests ("api/v2/private/audiolog"), c.outcome == Outcome::uploadFailed ? 1 : 0);
    }
}

TEST_F (AudioLogExporterTest, TeardownDuringTheUploadJoinsAndNothingIsReportedAfterwards)
{
    standIn.setPathFault ("api/v2/private/audiolog", { 200, std::nullopt, -1, std::chrono::seconds (30), {} });

    Reports reports;
    {
        AudioLogExporter exporter (server.get());
        exporter.start (prepare (logs), reports.callbacks());
        ASSERT_TRUE (standIn.waitForArrivals ("api/v2/private/audiolog", 1, std::chrono::seconds (30)));
        EXPECT_EQ (exporter.getNumRunning(), 1);
    }

    // The held request ends now; what it reports must go nowhere.
    standIn.stop();
    server.reset();
    GuiTestSupport::flushMessages();
    EXPECT_TRUE (reports.outcomes.empty());
    EXPECT_TRUE (logs.getChildFile ("audio_log_2026-03-05_14-07-09_9f3a0c11.md").existsAsFile());
}

TEST_F (AudioLogExporterTest, TwoExportsRunSideBySideWithTheirOwnFiles)
{
    AudioLogExporter exporter (server.get());
    Reports first, second;
    exporter.start (prepare (logs), first.callbacks());
    exporter.start (AudioLogExporter::prepare (kernel, controller, feedback, logs, juce::Time (2026, 2, 5, 14, 7, 9, 0, true), 0x1234), second.callbacks());

    ASSERT_TRUE (GuiTestSupport::runUntil ([&]
        { return !first.outcomes.empty() && !second.outcomes.empty(); }));
    EXPECT_EQ (first.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_EQ (second.outcomes, std::vector<Outcome>{ Outcome::uploaded });
    EXPECT_TRUE (logs.getChildFile ("audio_log_2026-03-05_14-07-09_1234.wav").existsAsFile());
    EXPECT_EQ (standIn.countRequests ("api/v2/private/audiolog"), 2);
}
