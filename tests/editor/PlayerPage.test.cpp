/*
 * Drives the whole editing page, with a real audio kernel and project but a scripted video
 * surface, and checks how video, music, history, keys and dialogs affect one another. Tests act
 * through the page's child components or call its callbacks directly, then read the state of the
 * kernel, the surface, the project or the recording delegate. The surface reports starts and stops
 * within the call itself, so results can be checked on the next line. The page owns the surface,
 * and the fixture keeps a plain reference to script it.
 */
#include "editor/PlayerPage.h"

#include "PageTestSupport.h"

#include "services/UserData.h"
#include "ui/AlertPopUp.h"

using namespace PageTestSupport;

namespace
{
using Slot = AudioKernel::Slot;

/** The editing page 1200 x 800 over a scripted surface. */
class PlayerPageTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageTest() { page.setSize (1200, 800); }

    VideoPlayerComponent& area() { return *page.videoPlayer; }

    /** A loaded 10-second video that plays, with the music playing under it. */
    void playVideo()
    {
        // Loading sets only the surface's own URL and duration; the project's video URL stays
        // untouched. The assertion below ends just this helper when it fails, not the test that
        // called it.
        surface.load (10.0);
        area().onPlayPause();
        ASSERT_TRUE (project.kernel.isPlaying (Slot::score));
    }

    // The page is handed pointers to the objects declared above it, so it must stay the last
    // member and be destroyed first.
    ComposedProject project;
    RecordingPageDelegate delegate;
    UserData user;
    FakeVideoContainer* surfacePointer = new FakeVideoContainer();
    // Taken before the page's unique_ptr adopts the raw pointer; the reference is valid for as
    // long as the page keeps the surface.
    FakeVideoContainer& surface = *surfacePointer;
    PlayerPage page{ &delegate, nullptr, &project.kernel, &project.controller, nullptr, nullptr, &user, std::unique_ptr<VideoContainer> (surfacePointer) };
};
} // namespace

TEST_F (PlayerPageTest, IconButtonsSitRightCentredOnThePlayButtonUnderTheFlash)
{
    // The play button spans y 524 to 568: the buttons are centred on 546.
    EXPECT_EQ (page.snapshotButton->getBounds(), juce::Rectangle<int> (1068, 533, 50, 25));
    // The buttons are 50 wide with 16 px gaps: 1134 + 50 leaves 16 to the page's right edge at
    // 1200, and 1068 + 50 leaves 16 between the two.
    EXPECT_EQ (page.historyButton->getBounds(), juce::Rectangle<int> (1134, 533, 50, 25));
    EXPECT_EQ (page.historyButton->getEdgeIndent(), 5);
    EXPECT_EQ (&page.historyButton->getLookAndFeel(), &page.iconButtonLookAndFeel);
    EXPECT_EQ (area().getBounds(), page.getLocalBounds());

    // The flash lies on top of everything but never takes a click.
    EXPECT_EQ (page.getIndexOfChildComponent (page.flashOverlay.get()), page.getNumChildComponents() - 1);
    // Hit testing skips hidden components, so both the page and the flash must be visible;
    // otherwise finding the button would say nothing about the flash letting clicks through.
    page.setVisible (true);
    page.flashOverlay->setVisible (true);
    EXPECT_EQ (page.getComponentAt (page.historyButton->getBounds().getCentre()), page.historyButton.get());
    EXPECT_FALSE (page.blackOverlay->isVisible());
}

TEST_F (PlayerPageTest, WithoutAVideoTheDropZoneFillsTheVideosPlace)
{
    page.setSize (1600, 1000);
    const auto image = galleryShot (page, "editing-page-without-video");
    const auto zone = area().videoPlaceholder->getBounds();

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, zone.getCentreX(), zone.getY() + 40, ColorProperties::deepBlue700));
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 8, 500, ColorProperties::pageBackgroundColor));
}

TEST_F (PlayerPageTest, MusicPlaysWhileTheVideoPlaysAndStopsThePreListen)
{
    // The preview is already sounding when the video starts, so the check after playVideo() shows
    // that starting playback silenced it.
    project.kernel.setPlaying (Slot::preview, true);
    playVideo();
    EXPECT_FALSE (project.kernel.isPlaying (Slot::preview));

    area().onPlayPause();
    EXPECT_FALSE (project.kernel.isPlaying (Slot::score));
}

TEST_F (PlayerPageTest, DroppedVideoStopsTheMusicAndTheVideoBeforeTheProjectTakesIt)
{
    playVideo();
    // A non-empty initial value, so the isEmpty() check below passes only if the stop callback
    // really ran and copied the project's URL.
    juce::URL urlWhenStopped ("unset");
    // Replaces the handler installed on the surface, so the music has to stop without help from
    // that callback.
    area().videoContainer->onPlaybackStopped = [&] (bool)
    { urlWhenStopped = project.controller.projectData.videoUrl; };

    const juce::File dropped ("/videos/new clip.mov");
    area().videoPlaceholder->onFileDropped (dropped);

    EXPECT_FALSE (project.kernel.isPlaying (Slot::score));
    EXPECT_FALSE (surface.playing);
    EXPECT_FALSE (area().playButtonLookAndFeel.isPlaying);
    EXPECT_TRUE (urlWhenStopped.isEmpty()) << "still the old video";
    // The surface knows no video lengths here, so a load of this file would never report back; the
    // project must hold the new URL without waiting for one.
    EXPECT_EQ (project.controller.projectData.videoUrl, juce::URL (dropped));
}

TEST_F (PlayerPageTest, ControlKTogglesTheQaPanelForSuperUsersOnly)
{
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto press = [this] (juce::KeyPress key)
    { return page.keyPressed (key, &page); };
    auto& panel = *area().debugView;

    EXPECT_FALSE (press (GuiTestSupport::x11KeyPress ('k', ctrl))) << "not a super user";
    EXPECT_FALSE (panel.isVisible());

    // Changed on the live object after the page was built, so the page has to consult the user at
    // the time of the key press.
    user.isSuperUser = true;

    // Near misses: no Ctrl, an extra Shift, an extra Alt, and another letter. Returning false
    // leaves the key unhandled for others.
    for (const auto& other : { GuiTestSupport::x11KeyPress ('k'),
             GuiTestSupport::x11KeyPress ('k', ctrl.withFlags (juce::ModifierKeys::shiftModifier)),
             GuiTestSupport::x11KeyPress ('k', ctrl.withFlags (juce::ModifierKeys::altModifier)),
             GuiTestSupport::x11KeyPress ('j', ctrl) })
    {
        EXPECT_FALSE (press (other)) << other.getTextDescription();
        EXPECT_FALSE (panel.isVisible()) << other.getTextDescription();
    }

    EXPECT_TRUE (press (GuiTestSupport::x11KeyPress ('k', ctrl)));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (press (GuiTestSupport::x11KeyPress ('k', ctrl)));
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (PlayerPageTest, RenderedMusicIsShownAndItsEditRecordedOnceItIsRendered)
{
    // compose() clears the score before building, so an entry recorded too early would hold an
    // empty score; comparing event counts with the project's score catches that.
    project.compose (10.0, HistoryEvent::SelectVideo);

    EXPECT_TRUE (area().transport->timelineSlider->scoreView->sampleWaveform->hasSamples());
    ASSERT_EQ (project.controller.history.size(), 1u);
    EXPECT_EQ (project.controller.history[0].event, HistoryEvent::SelectVideo);
    EXPECT_EQ (project.controller.history[0].projectData.score.events.size(), project.controller.projectData.score.events.size()) << "the entry holds the composed score";

    // A buffer update without an edit event must leave the history as it is.
    page.didUpdateBuffers (1, HistoryEvent::None);
    EXPECT_EQ (project.controller.history.size(), 1u);
}

TEST_F (PlayerPageTest, SaveButtonAsksTheApplicationToSave)
{
    GuiTestSupport::click (*area().saveButton);
    EXPECT_EQ (delegate.saves, 1);
}

TEST_F (PlayerPageTest, PlaybackResumesAfterANudgeBurstOnlyWhenItPlayedBefore)
{
    surface.load (10.0);
    area().transport->updateTooltip (2.0, true);

    // The timer callback is called by hand to end the burst without waiting. The argument tells
    // whether the video was playing at that nudge.
    page.throttler.trigger (false);
    page.throttler.timerCallback();
    EXPECT_FALSE (surface.playing);
    EXPECT_FALSE (area().transport->timeTooltip->isVisible());

    // The first nudge reports playing and the second does not, as the video is paused by then; the
    // earlier true must survive until the timer fires.
    page.throttler.trigger (true);
    page.throttler.trigger (false);
    page.throttler.timerCallback();
    EXPECT_TRUE (surface.playing);
    EXPECT_TRUE (project.kernel.isPlaying (Slot::score));
}

TEST_F (PlayerPageTest, AlertWindowShowsTheDialogOverThePageAndReportsItsResult)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    int result = -1;
    auto popUp = std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, "", "Your audio file has been successfully exported.", "Ok", "", "");
    // Kept because ownership moves to the page below, while the test still needs to measure and
    // close the dialog.
    auto* dialog = popUp.get();

    page.presentAlertWindow (std::move (popUp), 400, 220, std::unique_ptr<juce::ModalComponentManager::Callback> (juce::ModalCallbackFunction::create ([&result] (int r)
                                                              { result = r; })));
    ASSERT_NE (page.alertWindow, nullptr);
    EXPECT_EQ (page.alertWindow->getScreenBounds(), page.getScreenBounds());
    EXPECT_EQ (dialog->getWidth(), 400);
    EXPECT_EQ (dialog->getHeight(), 220);

    // Closing with 1 must carry that number through to the modal callback; result starts at -1, so
    // a callback that never ran would show.
    dialog->onClose (1);
    EXPECT_EQ (result, 1);
}
