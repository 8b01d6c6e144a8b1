/*
 * Drives the video area through its callbacks and child buttons, and checks what reaches the
 * scripted video surface, the score position in the kernel and the delegate's record of calls.
 * Tests that need a video first call the fixture's loadVideo(), which sets the length and slider
 * range before the tempo. Score positions are in samples at 44100 per second, so 2.5 s of video
 * matches 110250. delegate.take() hands over the calls recorded so far and starts afresh, so a
 * later check sees just the newer ones.
 */
#include "editor/VideoPlayerComponent.h"

#include "PageTestSupport.h"

#include "editor/VideoAreaLayout.h"
#include "ui/AlertPopUp.h"

using namespace PageTestSupport;

namespace
{
using Calls = std::vector<std::string>;
using Slot = AudioKernel::Slot;

/** The video area at 1280 x 800 over a scripted surface, with 10 s of music composed for its
    sections at bars 0, 2 and 4 (120 bpm: beats 0, 8 and 16). */
class VideoPlayerComponentTest : public EditorTestSupport::TimelineTest
{
protected:
    VideoPlayerComponentTest()
    {
        area.setSize (1280, 800);
        project.compose (10.0);
    }

    /** What the video loading does once the surface has loaded a 10-second video. */
    void loadVideo()
    {
        surface.load (10.0);
        // The length must be known before setTempo() runs, because the blocks are placed as
        // fractions of it; without a length they would all start at 0.
        area.transport->videoDuration = 10.0;
        area.transport->timelineSlider->setRange (0.0, 10.0, 0.0);
        area.transport->timelineSlider->resetMarkers();
        area.setTempo (120.0, true);
    }

    // Returns a reference to the view itself, so tests can compare addresses; at() throws for an
    // index without a section.
    SectionView& block (size_t index) { return *area.transport->timelineSlider->scoreView->sectionViewManager.views.at (index); }
    int scorePosition() const { return project.kernel.getPosition (Slot::score); }

    // The area is given pointers to the project's controller and kernel and to the delegate, so
    // these are declared before it and destroyed after it.
    ComposedProject project{ { 0, 2, 4 } };
    RecordingAreaDelegate delegate;
    // The raw pointer is kept for scripting the surface, while its ownership passes to the area
    // through the unique_ptr below. Nothing here may delete it.
    FakeVideoContainer* surfacePointer = new FakeVideoContainer();
    FakeVideoContainer& surface = *surfacePointer;
    VideoPlayerComponent area{ &delegate, &project.controller, &project.kernel, std::unique_ptr<VideoContainer> (surfacePointer) };
};
} // namespace

TEST_F (VideoPlayerComponentTest, ChildrenTakeTheirPlacesAndTheDropZoneStandsInForTheVideo)
{
    // The expected places come from the layout function itself, so this test checks that children
    // are put where the layout says, not the layout's own numbers.
    const auto layout = VideoAreaLayout::forSize (1280, 800);
    EXPECT_EQ (area.logo->getBounds(), layout.logo);
    EXPECT_EQ (area.mediaSelector->getBounds(), layout.mediaSelector);
    EXPECT_EQ (area.saveButton->getBounds(), layout.saveButton);
    EXPECT_EQ (area.exportButton->getBounds(), layout.exportButton);
    EXPECT_EQ (area.videoContainer->getBounds(), layout.video);
    // The placeholder shares the video's rectangle; which of the two is seen depends on visibility
    // and on the child order checked below.
    EXPECT_EQ (area.videoPlaceholder->getBounds(), layout.video);
    EXPECT_EQ (area.playPauseButton->getBounds(), layout.playPauseButton);
    EXPECT_EQ (area.stopButton->getBounds(), layout.stopButton);
    EXPECT_EQ (area.transport->getBounds(), layout.transport);
    EXPECT_EQ (area.progressBar->getBounds(), layout.progressBar);
    EXPECT_EQ (area.debugView->getBounds(), layout.debugView);

    EXPECT_FALSE (area.videoContainer->isVisible());
    EXPECT_TRUE (area.videoPlaceholder->isVisible());
    EXPECT_FALSE (area.progressBar->isVisible());
    EXPECT_FALSE (area.debugView->isVisible());
    EXPECT_TRUE (area.isTimerRunning());
    // 16 ms between ticks gives about 60 updates of the play head a second.
    EXPECT_EQ (area.getTimerInterval(), 16);

    // The QA panel lies on top, the drop zone above the surface.
    EXPECT_EQ (area.getIndexOfChildComponent (area.debugView.get()), area.getNumChildComponents() - 1);
    EXPECT_GT (area.getIndexOfChildComponent (area.videoPlaceholder.get()), area.getIndexOfChildComponent (area.videoContainer.get()));

    // A JUCE component that wants keyboard focus takes it when clicked, and key presses would then
    // go to the button first.
    for (auto* button : std::initializer_list<juce::Button*>{ area.saveButton.get(), area.exportButton.get(), area.playPauseButton.get(), area.stopButton.get() })
        EXPECT_FALSE (button->getWantsKeyboardFocus()) << button->getName();

    // Back from the dock the area is laid out again; going there changes nothing.
    area.logo->setBounds (0, 0, 1, 1);
    // The logo's 1 x 1 bounds act as a marker: they survive if no layout runs and are replaced as
    // soon as one does.
    area.minimisationStateChanged (true);
    EXPECT_EQ (area.logo->getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
    area.minimisationStateChanged (false);
    EXPECT_EQ (area.logo->getBounds(), layout.logo);
}

TEST_F (VideoPlayerComponentTest, ClicksOfTheChildrenReachThePage)
{
    GuiTestSupport::click (*area.saveButton);
    GuiTestSupport::click (*area.exportButton);
    GuiTestSupport::click (*area.mediaSelector->videoButton);
    GuiTestSupport::click (*area.mediaSelector->soundUniverseButton);
    GuiTestSupport::click (*area.videoPlaceholder->browseButton);
    area.onAddSection();
    area.sectionTimeHasChanged (true);
    area.sectionTimeHasChanged (false);
    area.wantsToEraseSection (nullptr, true);
    area.onVolumeButton (1, area.transport->timelineSlider->sourceVolumeButton.get());

    // "openVideo" appears twice because the media selector's video button and the placeholder's
    // browse button lead to the same request. The flag of sectionTimeHasChanged() tells a move
    // (true) from a resize (false).
    EXPECT_EQ (delegate.take(), (Calls{ "save", "export", "openVideo", "soundUniverse", "openVideo", "added", "moved", "resized", "erase ask", "volume 1" }));
}

TEST_F (VideoPlayerComponentTest, PlayPauseWithoutAVideoChangesNothing)
{
    // loadVideo() is left out on purpose: without a video the button's state must not flip either,
    // or it would show playback that isn't running.
    area.onPlayPause();

    EXPECT_FALSE (surface.playing);
    EXPECT_FALSE (area.playButtonLookAndFeel.isPlaying);
    EXPECT_TRUE (delegate.take().empty());
}

TEST_F (VideoPlayerComponentTest, PlayingThenPausingReportsThePositionAndLeavesTheMusicWhereItIs)
{
    loadVideo();
    surface.position = 1.5;
    area.onPlayPause();

    EXPECT_TRUE (surface.playing);
    EXPECT_TRUE (area.playButtonLookAndFeel.isPlaying);
    EXPECT_TRUE (area.transport->isPlaying);
    EXPECT_EQ (delegate.take(), Calls{ "play 1.50" });

    // 88200 samples are 2 s, while the video is paused at 2.25 s, or 99225 samples. The two differ
    // so that a pause which copied the video's position to the music would be noticed.
    project.kernel.setPosition (Slot::score, 88200);
    surface.position = 2.25;
    area.onPlayPause();

    EXPECT_FALSE (surface.playing);
    EXPECT_FALSE (area.playButtonLookAndFeel.isPlaying);
    EXPECT_FALSE (area.transport->isPlaying);
    EXPECT_EQ (delegate.take(), Calls{ "stop 2.25" });
    EXPECT_EQ (scorePosition(), 88200);
}

TEST_F (VideoPlayerComponentTest, VideoThatPlaysToItsEndPutsTheMusicBackAtTheStart)
{
    loadVideo();
    area.onPlayPause();
    // Discards the "play" entry, so that the check below sees just what reaching the end reports.
    delegate.take();
    // Just short of the 441000 samples that make up 10 s, as if the music had nearly played out
    // with the video.
    project.kernel.setPosition (Slot::score, 440000);

    surface.reachEnd();

    // The reported position is the start and not 10.00: the rewind comes before the report.
    EXPECT_EQ (delegate.take(), Calls{ "stop 0.00" });
    EXPECT_EQ (scorePosition(), 0);
    EXPECT_FALSE (area.playButtonLookAndFeel.isPlaying);
}

TEST_F (VideoPlayerComponentTest, StopButtonRewindsTheVideoAndTheMusic)
{
    loadVideo();
    area.onPlayPause();
    // 4.0 s and 176400 samples are the same moment, so video and music both have to travel back to
    // 0.
    surface.position = 4.0;
    project.kernel.setPosition (Slot::score, 176400);

    GuiTestSupport::click (*area.stopButton);

    EXPECT_FALSE (surface.playing);
    EXPECT_EQ (surface.position, 0.0);
    EXPECT_EQ (scorePosition(), 0);
    EXPECT_FALSE (area.playButtonLookAndFeel.isPlaying);
}

TEST_F (VideoPlayerComponentTest, SeekingMovesVideoAndMusicAndADoubleClickGoesToTheSectionStart)
{
    loadVideo();
    area.onTimelineChanged (2.5f);
    EXPECT_EQ (surface.position, 2.5);
    // 2.5 s x 44100 = 110250 samples.
    EXPECT_EQ (scorePosition(), 110250);

    // Bar 2, beat 1 at 120 bpm: 9 beats of half a second.
    block (1).settings->timeMarker.scoreTime = ScoreTime (2, 1);
    // The section was composed for bar 2, beat 0, which is 4.0 s or 176400 samples. The added beat
    // shows that the jump reads the section's current score time, beat included: 4.5 s x 44100 =
    // 198450.
    area.didDoubleSelectSection (&block (1));
    EXPECT_EQ (surface.position, 4.5);
    EXPECT_EQ (scorePosition(), 198450);
}

TEST_F (VideoPlayerComponentTest, PlayHeadFollowsTheMusicsPositionOnEveryTick)
{
    loadVideo();
    // 66150 / 44100 = 1.5 s. The surface's own position is not touched, so the slider can only
    // have got this value from the music.
    project.kernel.setPosition (Slot::score, 66150);
    area.exportProgress = 0.37;

    // Called by hand instead of waiting for the timer. The same tick copies exportProgress to
    // shownExportProgress.
    area.timerCallback();

    EXPECT_EQ (area.transport->timelineSlider->getValue(), 1.5);
    EXPECT_EQ (area.shownExportProgress, 0.37);
}

TEST_F (VideoPlayerComponentTest, SectionUnderThePlayHeadNeedsALoadedVideo)
{
    EXPECT_EQ (area.getSectionViewOnPlayHead(), nullptr) << "no video yet";

    loadVideo();
    struct Case
    {
        double seconds;
        size_t section;
    };

    // The sections start at 0, 4 and 8 s, yet 3.9 s already counts as section 1 while 3.7 s still
    // belongs to section 0: the change comes slightly before the start. The very end, 10.0 s,
    // stays with the last section, and the final case goes back to the first.
    for (const auto& c : { Case{ 3.7, 0 }, Case{ 3.9, 1 }, Case{ 10.0, 2 }, Case{ 0.0, 0 } })
    {
        area.transport->setVideoPosition (c.seconds);
        EXPECT_EQ (area.getSectionViewOnPlayHead(), &block (c.section)) << c.seconds;
    }
}

TEST_F (VideoPlayerComponentTest, TempoPlacesTheBlocksOverTheVideoAndNowhereWithoutOne)
{
    area.transport->timelineSlider->resetMarkers();
    area.setTempo (120.0, false);
    EXPECT_EQ (block (2).startRatio, 0.0f) << "no video length yet: all at the start";
    // With all blocks starting at the same point, no room is left between one start and the next,
    // so the width is 0.
    EXPECT_EQ (block (1).getWidth(), 0);

    loadVideo();
    EXPECT_EQ (area.tempo, 120.0);
    EXPECT_EQ (area.transport->tempo, 120.0);
    // Section 1 starts at beat 8, which is 4 s at 120 bpm, and 4 / 10 = 0.4. Section 2 starts at 8
    // s, giving 0.8.
    EXPECT_EQ (block (1).startRatio, 0.4f);
    EXPECT_EQ (block (2).startRatio, 0.8f);
    EXPECT_TRUE (block (2).isVisible());

    const auto stripWidth = area.transport->timelineSlider->scoreView->getWidth();
    // Pixel positions are rounded up: on a strip 1001 wide, 400.4 would become 401. The sum is
    // done in float, like the ratio, so that both sides round alike.
    EXPECT_EQ (block (1).getX(), (int) std::ceil (stripWidth * 0.4f));
}

TEST_F (VideoPlayerComponentTest, RenderedTracksGoToTheirWaveformsAndRefreshTheQaPanel)
{
    loadVideo();
    auto& slider = *area.transport->timelineSlider;
    const auto& music = project.song().getTrack (0);
    const std::vector<float> sound (4410, 0.5f);
    const float* soundChannels[] = { sound.data() };

    // A section is selected first, so that the QA panel has a report to refresh.
    area.didSelectSection (&block (1));
    EXPECT_EQ (delegate.take(), Calls{ "select" });
    const auto report = area.debugView->reportEditor->getText();
    // Emptied by hand, so that finding the same text again proves that setAudioBuffer() wrote it
    // anew.
    area.debugView->reportEditor->clear();

    // Track 0 goes to the waveform inside the score view, track 1 to the separate score waveform
    // with its label.
    area.setAudioBuffer (0, music.getChannels(), (unsigned long) music.getLength());
    EXPECT_TRUE (slider.scoreView->sampleWaveform->hasSamples());
    EXPECT_EQ (area.debugView->reportEditor->getText(), report) << "refreshed";

    area.setAudioBuffer (1, soundChannels, 4410);
    EXPECT_TRUE (slider.scoreWaveform->waveform->hasSamples());
    EXPECT_TRUE (slider.scoreWaveform->label->isVisible());

    // A length of 0 empties a waveform, as the call for track 1 below shows. Had index 2 been
    // taken for track 1, the label would vanish here.
    area.setAudioBuffer (2, soundChannels, 0);
    EXPECT_TRUE (slider.scoreWaveform->label->isVisible()) << "no such track";

    area.setAudioBuffer (1, soundChannels, 0);
    EXPECT_FALSE (slider.scoreWaveform->waveform->hasSamples());
    EXPECT_FALSE (slider.scoreWaveform->label->isVisible());
}

TEST_F (VideoPlayerComponentTest, SoundUniverseButtonShowsTheChosenPackage)
{
    area.setCurrentAudioTrack (project.packages.current);
    EXPECT_EQ (area.mediaSelector->soundUniverseButton->getButtonText(), juce::String (project.packages.current->name));
}

TEST_F (VideoPlayerComponentTest, DialogShowsModallyOverTheAreaAndReportsItsResult)
{
    // Puts the area on the desktop for the length of the test, since the dialog is to be shown
    // modally over it.
    GuiTestSupport::ScopedOnDesktop shown (area);
    int result = -1;
    auto popUp = std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, "", "Couldn't load the file!", "Ok", "", "");
    // The unique_ptr is moved away below, so this pointer is the test's way to reach the dialog
    // while the area keeps it.
    auto* dialog = popUp.get();

    // create() returns a raw callback object that the caller has to own, hence the unique_ptr
    // around it. The lambda refers to the local result, so the dialog has to be closed before the
    // test returns.
    area.presentPopUp (std::move (popUp), 400, 220, std::unique_ptr<juce::ModalComponentManager::Callback> (juce::ModalCallbackFunction::create ([&result] (int r)
                                                        { result = r; })));
    ASSERT_NE (area.currentAlert, nullptr);
    EXPECT_TRUE (area.currentAlert->isCurrentlyModal());
    EXPECT_EQ (dialog->getBounds().getWidth(), 400);

    dialog->onClose (1);
    // No messages are run in between, so the result must have arrived by the time onClose()
    // returns. The initial -1 tells this from a callback that didn't run.
    EXPECT_EQ (result, 1);
}

TEST_F (VideoPlayerComponentTest, TheProgressBarStaysUntilTheLastOfTwoOverlappingExportsEnds)
{
    // Starts and ends are counted: two starts make 2, the first end leaves 1 and the bar stays,
    // the second leaves 0 and hides it. Progress goes back to 0 only when a start finds no other
    // export running.
    area.showExportProgress();
    area.exportProgress = 0.5;
    area.showExportProgress();
    EXPECT_EQ (area.exportProgress.load(), 0.5) << "the second export does not send the bar back to 0";

    area.hideExportProgress();
    EXPECT_TRUE (area.progressBar->isVisible()) << "the other export still runs";

    area.hideExportProgress();
    EXPECT_FALSE (area.progressBar->isVisible());

    // The count must stop at 0. If it fell to -1, the next start would bring it to just 0 and the
    // bar would be treated as having no export.
    area.hideExportProgress();
    area.showExportProgress();
    EXPECT_EQ (area.exportProgress.load(), 0.0) << "an extra end is not counted against the next export";
    EXPECT_TRUE (area.progressBar->isVisible());
}

TEST_F (VideoPlayerComponentTest, TheMediaSelectorNamesTheVideoAsItIsLoadedOrClosedWithoutWaitingForAPaint)
{
    project.controller.setVideoUrl (juce::URL (juce::File ("/videos/Beach Day.mp4")));
    // This is the component's own loadVideo(), unlike the fixture's, which sets the fields by
    // hand. The space in the name checks that the button shows the plain file name and not the
    // URL's escaped form.
    area.loadVideo (project.controller.projectData.videoUrl, [] {});
    EXPECT_EQ (area.mediaSelector->videoButton->getButtonText(), "Beach Day.mp4");

    project.controller.setVideoUrl ({});
    // An empty URL closes the video, and the button falls back to its placeholder text.
    area.loadVideo ({}, [] {});
    EXPECT_EQ (area.mediaSelector->videoButton->getButtonText(), "[video_file]");
}
