#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "MediaProbe.h"
#include "PageTestSupport.h"
#include "StandInServer.h"
#include "TestMedia.h"

#include "services/DeploymentSettings.h"
#include "services/Server.h"
#include "services/UserData.h"
#include "ui/AlertPopUp.h"
#include "ui/ColorProperties.h"

#include <juce_audio_formats/juce_audio_formats.h>

using namespace PageTestSupport;

namespace
{
using Slot = AudioKernel::Slot;

/** Records when a component is shown and hidden. */
struct VisibilityLog : juce::ComponentListener
{
    // JUCE calls this after the change, so isVisible already gives the new state.
    void componentVisibilityChanged (juce::Component& component) override { changes.add (component.isVisible() ? "shown" : "hidden"); }
    juce::StringArray changes;
};

/** The editing page on its own video surface, signed in to the stand-in server, with the
    colour clip (3 s) dropped on it and its music composed; exports go to a folder of their own. */
class PlayerPageExportTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageExportTest()
    {
        DeploymentSettings settings;
        settings.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (settings);
        server.askAuthentication ("ada@example.com", "secret", [] (Server::LoginState state)
            { EXPECT_EQ (state, Server::LoginState::LoggedIn); });

        exports.createDirectory();
        video.getParentDirectory().createDirectory();
        EXPECT_TRUE (TestMedia::colourClip().copyFileTo (video));

        controller.projectData.packageId = 101;
        page.setSize (1280, 800);
        page.videoPlayer->videoPlaceholder->onFileDropped (video);
        // Loading the dropped video goes on through the message loop; the first history entry
        // marks its end.
        EXPECT_TRUE (GuiTestSupport::runUntil ([this]
            { return !controller.history.empty(); }));
    }

    // The workers are joined while all the members they may use still exist.
    ~PlayerPageExportTest() override { page.cancelAndJoinWorkers(); }

    static StandInServer::Options options()
    {
        StandInServer::Options result;
        // These must match the credentials the constructor signs in with.
        result.accounts = { { "ada@example.com", "secret" } };
        return result;
    }

    /** The message of the alert on show, its title first when it has one. */
    juce::String alertText()
    {
        juce::StringArray texts;
        // The lambda always returns false, so the search never settles on a label and collects the
        // text of every one on its way.
        if (page.alertWindow != nullptr && page.alertWindow->getPopUp() != nullptr)
            DialogTestSupport::findChild<juce::Label> (*page.alertWindow->getPopUp(), [&texts] (juce::Label& label)
                { texts.add (label.getText()); return false; });
        texts.removeEmptyStrings();
        return texts.joinIntoString ("|");
    }

    /** Waits for the next alert and gives its text. */
    juce::String nextAlert()
    {
        // The old alert is dropped first, as it would satisfy the wait at once. An alert that is
        // already up when this is called is therefore lost, so an outcome shown immediately has to
        // be read with alertText instead.
        page.alertWindow.reset();
        EXPECT_TRUE (GuiTestSupport::runUntil ([this]
            { return page.alertWindow != nullptr; }));
        return alertText();
    }

    /** The export reports the stand-in received, "<type> <result> <package> <length>", joined by "|". */
    juce::String reports (int count)
    {
        // A request is recorded once it has been answered.
        EXPECT_TRUE (GuiTestSupport::runUntil ([this, count]
            { return standIn.getRequests ("api/private/logExport").size() >= (size_t) count; }));
        juce::StringArray result;
        // Lists everything received so far, not just the awaited number. For example "audio 0 101
        // 3" is an audio export that succeeded, of package 101, with a length of 3; a result of 1
        // is a failure.
        for (const auto& request : standIn.getRequests ("api/private/logExport"))
            result.add (juce::String (request.fields.at ("exportType") + " " + request.fields.at ("result") + " " + request.fields.at ("packageId") + " " + request.fields.at ("length")));
        return result.joinIntoString ("|");
    }

    // Declared first because the paths below derive from it, while the page comes last, so it is
    // destroyed before the objects it points to.
    TemporaryFolder temp;
    juce::File video = temp.getChildFile ("videos").getChildFile ("Beach.mp4");
    juce::File exports = temp.getChildFile ("exports");
    StandInServer standIn{ options() };
    Server server;
    DemoPackages packages;
    ProjectDataController controller{ packages };
    AudioKernel kernel;
    RecordingPageDelegate delegate;
    UserData user;
    PlayerPage page{ &delegate, nullptr, &kernel, &controller, &server, nullptr, &user };
};
} // namespace

TEST_F (PlayerPageExportTest, TheAudioExportWritesTheMusicAs24BitWavAndReportsItsOutcome)
{
    const auto file = exports.getChildFile ("Beach - Demo.wav");
    // The existing file must be replaced completely; any leftover of the text would spoil the WAV.
    ASSERT_TRUE (file.replaceWithText ("an earlier export"));
    controller.projectData.scoreTrackSettings.gain = -30.0f; // the volume pop-up's: not exported
    // The export must begin at the first sample wherever the play head stands.
    kernel.setPosition (Slot::score, 1000);

    page.exportAudioTo (file);
    EXPECT_EQ (alertText(), "Your audio file has been successfully exported.");
    EXPECT_FALSE (kernel.isPlaying (Slot::score));

    juce::WavAudioFormat format;
    // The reader takes over the raw stream, and the true argument deletes the stream if no reader
    // can be made.
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 2u);
    const auto& track = kernel.getSong (Slot::score)->getTrack (0);
    // Has to hold before the loop below, which indexes the track by the file's sample count.
    ASSERT_EQ ((size_t) reader->lengthInSamples, track.getLength());

    juce::AudioBuffer<float> read (2, (int) reader->lengthInSamples);
    reader->read (&read, 0, read.getNumSamples(), 0, true, true);
    const auto gain = track.getGainFactor (false);
    auto largest = 0.0f;
    // Finds the largest difference between the file and the track's samples, scaled by the track's
    // own gain.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < read.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (read.getSample (c, i) - track.getChannels()[c][i] * gain));
    // 8388608 is 2 to the power 23, so one step of a 24-bit sample is 1/8388608. One and a half
    // steps leave room for rounding but for no other change in level.
    EXPECT_LT (largest, 1.5f / 8388608.0f) << "the first track at its own gain, from the start";

    // The finished file must be the only one in the folder, with no temporary file beside it.
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach - Demo.wav"));
    // Each report is sent on a thread of its own: the first is awaited so the two arrive in order.
    EXPECT_EQ (reports (1), "audio 0 101 3");

    // A destination that cannot be written is told and reported as a failure.
    page.exportAudioTo (exports.getChildFile ("gone").getChildFile ("Beach - Demo.wav"));
    EXPECT_EQ (alertText(), "Audio file export failed.");
    EXPECT_EQ (reports (2), "audio 0 101 3|audio 1 101 3");
}

TEST_F (PlayerPageExportTest, LessThanOneGibibyteFreeRefusesBothExportsBeforeAnythingHappens)
{
    struct Case
    {
        juce::int64 freeBytes;
        bool refused;
    };
    // 1073741824 is 1024 cubed, exactly one gibibyte: it is enough, and one byte less is refused.
    // A result of -1 must let the export go ahead, so comparing with the limit alone is not
    // sufficient.
    const Case cases[] = { { 1073741823, true }, { 0, true }, { 1073741824, false }, { -1, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.freeBytes);
        // Emptied for each case, so that a file left by an earlier one cannot pass for a new
        // export.
        exports.deleteRecursively();
        exports.createDirectory();
        juce::File asked;
        // Replaces the real disk query. It refers to variables of this loop pass, so it serves
        // only the exports started within the pass.
        page.freeSpaceQuery = [&] (const juce::File& file)
        {
            asked = file;
            return c.freeBytes;
        };

        const auto audio = exports.getChildFile ("a.wav");
        page.exportAudioTo (audio);
        // The space is asked for at the destination, which may be on another volume than the
        // video.
        EXPECT_EQ (asked, audio);
        EXPECT_EQ (alertText(), c.refused ? "Not enough disk space|You need at least 1 GB of free space to export." : "Your audio file has been successfully exported.");
        EXPECT_EQ (audio.existsAsFile(), !c.refused);

        if (c.refused)
        {
            page.exportVideoTo (exports.getChildFile ("v.mp4"));
            // The refusal comes before the worker starts, so its alert is there as soon as the
            // call returns.
            EXPECT_FALSE (page.videoExport.isRunning());
            EXPECT_EQ (alertText(), "Not enough disk space|You need at least 1 GB of free space to export.");
        }
    }

    EXPECT_EQ (reports (2), "audio 0 101 3|audio 0 101 3") << "refusals are not reported";
}

TEST_F (PlayerPageExportTest, TheVideoExportShowsItsProgressInPlaceOfTheVideoAndWritesTheCopy)
{
    auto& area = *page.videoPlayer;
    // Both logs are local variables, so they are removed as listeners further down before they go
    // out of scope.
    VisibilityLog bar, picture;
    area.progressBar->addComponentListener (&bar);
    area.videoContainer->addComponentListener (&picture);

    // Chosen as .mov for an .mp4 video: the copy keeps the video's container.
    const auto destination = exports.getChildFile ("Beach - Demo.mp4");
    ASSERT_TRUE (destination.replaceWithText ("an earlier export"));
    page.exportVideoTo (exports.getChildFile ("Beach - Demo.mov"));
    EXPECT_TRUE (page.alertWindow != nullptr) << "the rewritten name would replace another file: asked first";
    EXPECT_EQ (alertText(), "Replace file?|\"Beach - Demo.mp4\" already exists.\nDo you want to replace it?");
    EXPECT_FALSE (page.videoExport.isRunning());
    // Answers the question with its confirming result, and only then does the export start.
    dynamic_cast<AlertPopUp*> (page.alertWindow->getPopUp())->onClose (1);

    EXPECT_EQ (nextAlert(), "Your video file has been successfully exported.");
    area.progressBar->removeComponentListener (&bar);
    area.videoContainer->removeComponentListener (&picture);
    // Exactly one change each way: the bar and the picture swap places once at the start and once
    // at the end, with no flicker between.
    EXPECT_EQ (bar.changes, juce::StringArray ({ "shown", "hidden" }));
    EXPECT_EQ (picture.changes, juce::StringArray ({ "hidden", "shown" }));
    EXPECT_EQ (area.exportProgress.load(), 1.0);

    const MediaProbe probe (destination);
    ASSERT_EQ (probe.streams.size(), 2u);
    // Stream 0 is the picture; its packets must equal those of the source, so it was not encoded
    // again. Stream 1 is the new sound.
    EXPECT_EQ (probe.packets.at (0), MediaProbe (video).packets.at (0)) << "the picture is copied bit for bit";
    EXPECT_EQ (probe.streams[1]["codec_name"], "aac");
    EXPECT_EQ (probe.streams[1]["channels"], "2");
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach - Demo.mp4"));
    EXPECT_EQ (reports (1), "video 0 101 3");
}

TEST_F (PlayerPageExportTest, TheProgressBarStandsInTheVideosPlace)
{
    auto& area = *page.videoPlayer;
    area.showExportProgress();
    // Set from here in place of a running export; the displayed value follows once the message
    // loop has run.
    area.exportProgress = 0.42;
    GuiTestSupport::runUntil ([&area]
        { return area.shownExportProgress == 0.42; });

    const auto image = galleryShot (page, "video-export-progress");
    const auto bounds = area.progressBar->getBounds();
    // A fifth of the way along is at 20 per cent, well inside the 42 per cent that is filled.
    EXPECT_FALSE (GuiTestSupport::pixelIs (image, bounds.getX() + bounds.getWidth() / 5, bounds.getCentreY(), ColorProperties::pageBackgroundColor, 8))
        << "the bar's filled part";
}

TEST_F (PlayerPageExportTest, AFailedVideoExportKeepsThePreviousFileAndIsReported)
{
    const auto linked = temp.getChildFile ("linked");
    // The link leads to the video's own folder, so linked/Beach.mp4 is the source under a
    // different path and comparing path names would not reveal it.
    ASSERT_TRUE (video.getParentDirectory().createSymbolicLink (linked, true));
    const auto previous = exports.getChildFile ("Beach.mp4");
    ASSERT_TRUE (previous.replaceWithText ("the user's earlier export"));

    page.exportVideoTo (linked.getChildFile ("Beach.mp4"));
    EXPECT_EQ (nextAlert(), "Export failure|You can't overwrite the source video file...");
    // An unchanged size shows that the refused export did not cut the source short.
    EXPECT_EQ (video.getSize(), TestMedia::colourClip().getSize());

    // The video has gone since it was loaded.
    const auto moved = video.getSiblingFile ("Moved.mp4");
    // The page still remembers the old path, where there is now no file.
    ASSERT_TRUE (video.moveFileTo (moved));
    page.exportVideoTo (previous);
    EXPECT_EQ (nextAlert(), "Export failure|Source video file doesn't exist anymore...");
    EXPECT_EQ (previous.loadFileAsString(), "the user's earlier export");
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach.mp4"));
    EXPECT_TRUE (page.videoPlayer->videoContainer->isVisible());

    EXPECT_EQ (reports (2), "video 1 101 3|video 1 101 3");
}

TEST_F (PlayerPageExportTest, TeardownEndsARunningVideoExportWithoutShowingOrReportingIt)
{
    page.exportVideoTo (exports.getChildFile ("Beach.mp4"));
    // No file of that name exists yet, so no question is asked and the worker is running as soon
    // as the call returns.
    ASSERT_TRUE (page.videoExport.isRunning());
    page.cancelAndJoinWorkers();
    EXPECT_FALSE (page.videoExport.isRunning());

    // Delivers whatever the ended worker may have queued, which must no longer bring up an alert.
    GuiTestSupport::flushMessages();
    EXPECT_EQ (page.alertWindow, nullptr);
    // The export may finish before the cancellation reaches it, so the finished name is accepted,
    // but a partial file under another name is not.
    for (const auto& name : TemporaryFolder::namesIn (exports))
        EXPECT_EQ (name, "Beach.mp4") << "a complete copy or none";
    // Waits up to 300 milliseconds for a report; running out of time is the expected result.
    EXPECT_FALSE (standIn.waitForArrivals ("api/private/logExport", 1, std::chrono::milliseconds (300)));
}
