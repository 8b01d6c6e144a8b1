#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "PageTestSupport.h"
#include "SignedInServer.h"

#include "services/DirManager.h"
#include "ui/AlertPopUp.h"
#include "ui/SendLogPopUp.h"
#include "ui/StarRatingComponent.h"

using namespace PageTestSupport;
using DialogTestSupport::findButton;
using DialogTestSupport::findChild;
using GuiTestSupport::flushMessages;

namespace
{
/** The editing page on the desktop over a composed project with a loaded video and its QA panel
    shown, sending audio logs to the stand-in server into a data folder of its own. */
class PlayerPageAudioLogTest : public EditorTestSupport::TimelineTest,
                               protected SignedInServer
{
protected:
    PlayerPageAudioLogTest()
    {
        DirManager::getInstance().setAppDataRoot (dataRoot.getFolder());
        project.controller.projectData.packageId = 101;
        project.compose (10.0);
        surface.load (10.0);
        area().hideExportProgress(); // shows the loaded video in place of the drop zone
        page->setSize (1200, 800);
        area().debugView->setVisible (true);
    }

    // The data root belongs to a singleton that outlives the test, so without this reset later
    // tests would be left with a temporary folder that has gone.
    ~PlayerPageAudioLogTest() override { DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot()); }

    VideoPlayerComponent& area() { return *page->videoPlayer; }

    // Null both when no window is up and when the window holds another kind of pop-up, so callers
    // check it before use.
    SendLogPopUp* shownSendLog() { return area().currentAlert != nullptr ? dynamic_cast<SendLogPopUp*> (area().currentAlert->getPopUp()) : nullptr; }

    // Stays empty until an alert with some text is up, which lets the tests poll it for the
    // outcome. Any pop-up of another class also gives an empty string, because the cast fails.
    juce::String shownMessage()
    {
        auto* alert = area().currentAlert != nullptr ? dynamic_cast<AlertPopUp*> (area().currentAlert->getPopUp()) : nullptr;
        auto* message = alert != nullptr ? findChild<juce::Label> (*alert, [] (juce::Label& label)
                                               { return label.getText().isNotEmpty(); })
                                         : nullptr;
        return message != nullptr ? message->getText() : juce::String();
    }

    /** The page with the window over it, as the user sees them. */
    void galleryShotWithAlert (const juce::String& name)
    {
        const auto background = GuiTestSupport::snapshot (*page);
        const auto overlay = GuiTestSupport::snapshot (*area().currentAlert);
        // Both snapshots are painted from the top left corner into an image of the page's size, so
        // they line up only while the window covers the page from its origin.
        GuiTestSupport::writePng (GuiTestSupport::paintImage (background.getWidth(), background.getHeight(), [&] (juce::Graphics& g)
                                      {
                                                                  g.drawImageAt (background, 0, 0);
                                                                  g.drawImageAt (overlay, 0, 0); }),
            name);
    }

    /** Clicks "Rate it", gives four stars and a comment, and clicks OK. */
    void rateAndSend()
    {
        GuiTestSupport::click (*area().debugView->sendLogButton);
        auto* dialog = shownSendLog();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getBounds().getWidth(), 400);
        EXPECT_EQ (dialog->getBounds().getHeight(), 360);

        auto& stars = *findChild<StarRatingComponent> (*dialog);
        // The click position decides the rating: x = 110 lands on the fourth star, which is the
        // "4" expected later in the upload's note field.
        stars.mouseDown (GuiTestSupport::mouseEventAt (stars, { 110.0f, 14.0f }));
        findChild<juce::TextEditor> (*dialog)->insertTextAtCaret ("Bass too quiet");
        galleryShotWithAlert ("send_log_over_page");
        GuiTestSupport::click (*findButton (*dialog, "OK"));
    }

    juce::Array<juce::File> logFiles() const
    {
        return dataRoot.getFolder().getChildFile ("Logs").findChildFiles (juce::File::findFiles, false, "audio_log_*");
    }

    TemporaryFolder dataRoot;
    ComposedProject project;
    RecordingPageDelegate delegate;
    // The page takes ownership of the surface through the unique_ptr below, while the tests go on
    // using it by reference. The pointer must be declared before the page, as members are
    // initialised in that order, and the reference is dead once the page is reset.
    FakeVideoContainer* surfacePointer = new FakeVideoContainer();
    FakeVideoContainer& surface = *surfacePointer;
    std::unique_ptr<PlayerPage> page = std::make_unique<PlayerPage> (&delegate, nullptr, &project.kernel, &project.controller, server.get(), nullptr, nullptr, std::unique_ptr<VideoContainer> (surfacePointer));
};
} // namespace

TEST_F (PlayerPageAudioLogTest, RatingTheMusicSendsItsLogWhileTheProgressTakesTheVideosPlace)
{
    GuiTestSupport::ScopedOnDesktop shown (*page);
    // Held before anything is sent, so the upload stays unanswered and the progress display can be
    // checked without racing against its end.
    holdAudioLogs();
    area().onPlayPause();
    ASSERT_TRUE (project.kernel.isPlaying (AudioKernel::Slot::score));

    rateAndSend();
    EXPECT_TRUE (project.kernel.isPlaying (AudioKernel::Slot::score)) << "the music plays on while its copy is sent";
    EXPECT_TRUE (surface.isPlaying());
    EXPECT_TRUE (area().progressBar->isVisible());
    EXPECT_FALSE (area().videoContainer->isVisible());

    ASSERT_TRUE (standIn.waitForArrivals (audioLogPath, 1, std::chrono::seconds (30)));
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return area().shownExportProgress >= 0.1; }));
    GuiTestSupport::snapshot (*page, "audio_log_progress");

    // Stopping the stand-in ends the held upload without an answer.
    standIn.stop();
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return shownMessage().isNotEmpty(); }));
    EXPECT_EQ (shownMessage(), "Log saved locally, but upload to server failed.");
    EXPECT_FALSE (area().progressBar->isVisible());
    EXPECT_TRUE (area().videoContainer->isVisible());
    EXPECT_TRUE (project.kernel.isPlaying (AudioKernel::Slot::score));
    EXPECT_TRUE (surface.isPlaying());
    galleryShotWithAlert ("audio_log_upload_failed");

    // One sent log leaves two files on disk, and they remain although the upload failed.
    EXPECT_EQ (logFiles().size(), 2);
    const auto uploads = standIn.getRequests (audioLogPath);
    ASSERT_EQ (uploads.size(), 1u);
    EXPECT_EQ (uploads[0].fields.at ("note"), "4");
    EXPECT_EQ (uploads[0].fields.at ("text"), "Bass too quiet");
    EXPECT_EQ (uploads[0].fields.at ("packageId"), "101");
}

TEST_F (PlayerPageAudioLogTest, ASentLogIsAnnouncedAndCancelSendsNothing)
{
    GuiTestSupport::ScopedOnDesktop shown (*page);

    GuiTestSupport::click (*area().debugView->sendLogButton);
    ASSERT_NE (shownSendLog(), nullptr);
    GuiTestSupport::click (*findButton (*shownSendLog(), "Cancel"));
    // Whatever the Cancel click queued is delivered before the checks, so they see its full
    // effect.
    flushMessages();
    EXPECT_FALSE (area().progressBar->isVisible());
    EXPECT_TRUE (logFiles().isEmpty());

    rateAndSend();
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return shownMessage().isNotEmpty(); }));
    EXPECT_EQ (shownMessage(), "Your audio log has been successfully sent.");
    // Counts the requests of the whole test, so it also confirms that the cancelled window
    // uploaded nothing.
    EXPECT_EQ (standIn.countRequests (audioLogPath), 1);
    EXPECT_EQ (logFiles().size(), 2);
}

TEST_F (PlayerPageAudioLogTest, ThePageGoingDuringTheUploadWaitsForNothingAndHearsNothing)
{
    // Put on the desktop by hand, because the page is destroyed halfway through this test, before
    // a scoped helper would end.
    page->addToDesktop (0);
    page->setVisible (true);
    holdAudioLogs();
    rateAndSend();
    ASSERT_TRUE (standIn.waitForArrivals (audioLogPath, 1, std::chrono::seconds (30)));

    // The order matters: the page goes while the upload is still held, then the upload is ended,
    // then the server object that the page pointed to goes. The flush afterwards delivers any
    // message still queued, which must not reach the destroyed page.
    page.reset();
    standIn.stop();
    server.reset();
    flushMessages();
    EXPECT_EQ (logFiles().size(), 2);
}
