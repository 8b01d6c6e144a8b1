/*
 * Plays generated videos through the editing page and checks that picture, slider and sound stay
 * on one clock. Rendering the project moves the kernel's score position, and the page's timer
 * callback then carries that position to the timeline slider and the video surface. The tests call
 * both by hand, so a check made after rendering but before the callback would still see the old
 * time. Decoded pictures arrive later through the message loop, which is why the picture is waited
 * for while slider and positions are compared at once.
 */
#include "editor/PlayerPage.h"

#include "PageTestSupport.h"
#include "TestMedia.h"

#include "editor/FfmpegVideoContainer.h"
#include "media/SourceAudioExtractor.h"
#include "services/UserData.h"

using namespace PageTestSupport;

namespace
{
using Slot = AudioKernel::Slot;

/** The editing page with its own video surface playing generated videos. */
class PlayerPagePlaybackTest : public EditorTestSupport::TimelineTest
{
protected:
    VideoPlayerComponent& area() { return *page.videoPlayer; }
    VideoContainer& surface() { return *area().videoContainer; }

    /** Loads the video into the surface, then does what the video loading does with it. */
    void load (const juce::File& video, double seconds)
    {
        const juce::URL url (video);
        // The callback writes to this local by reference, so the message loop has to run here
        // until it has been called.
        bool loaded = false;
        surface().loadAsync (url, [&loaded] (const juce::URL&, juce::Result result)
            {
            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            loaded = true; });
        ASSERT_TRUE (GuiTestSupport::runUntil ([&loaded]
            { return loaded; }));

        project.controller.setVideoUrl (url);
        surface().setVisible (true);
        area().videoPlaceholder->setAlpha (0.0f);
        area().videoPlaceholder->browseButton->setVisible (false);

        auto& transport = *area().transport;
        // The duration comes from the loaded surface and sets the slider's range, so this has to
        // follow the wait. An interval of 0.0 leaves the slider free of steps, which lets it hold
        // 1.25 exactly.
        transport.videoDuration = surface().getVideoDuration();
        transport.timelineSlider->setRange (0.0, transport.videoDuration, 0.0);
        project.compose (seconds);
        transport.timelineSlider->resetMarkers();
        area().setTempo (120.0, true);
        area().setCurrentAudioTrack (project.packages.current);
    }

    /** Runs the message loop until the surface shows the picture for the time. */
    bool showsPictureAt (double seconds)
    {
        // The cast to a reference throws if the page was built with another kind of surface, so a
        // wrong set-up cannot pass unnoticed.
        auto& ffmpegSurface = dynamic_cast<FfmpegVideoContainer&> (surface());
        return GuiTestSupport::runUntil ([&]
            {
            const auto shown = ffmpegSurface.getShownFrameTime();
            // No time is there until a frame has been shown. The frame must not be ahead of the
            // asked time and must be less than 0.1 s behind it: for 1.25 s a frame at 1.2 s
            // passes, one at 1.15 s or 1.26 s does not.
            return shown && *shown <= seconds && seconds - *shown < 0.1; });
    }

    juce::Colour middleOfTheVideo()
    {
        const auto image = GuiTestSupport::snapshot (surface());
        return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
    }

    // The page is given pointers to the project, the delegate and the user, so they are declared
    // before it and destroyed after it.
    ComposedProject project{ { 0, 3, 7, 11, 14 } };
    RecordingPageDelegate delegate;
    UserData user{ "", "", true };
    PlayerPage page{ &delegate, nullptr, &project.kernel, &project.controller, nullptr, nullptr, &user };
};
} // namespace

TEST_F (PlayerPagePlaybackTest, PictureAndPlayHeadFollowTheMusicAndStayWhenPaused)
{
    // The pixel checks below use fixed coordinates inside the surface, so they belong to this page
    // size.
    page.setSize (1280, 800);
    load (TestMedia::colourClip(), TestMedia::clipSeconds);

    // One button does both: this click starts the music, the next pauses it and the third plays on
    // from there.
    GuiTestSupport::click (*area().playPauseButton);
    ASSERT_TRUE (project.kernel.isPlaying (Slot::score));
    EXPECT_TRUE (area().playButtonLookAndFeel.isPlaying);

    // The music plays 1.25 s: the third colour (1 s to 1.5 s) shows, the play head is there too.
    project.render (1.25);
    area().timerCallback();
    EXPECT_EQ (area().transport->timelineSlider->getValue(), 1.25);
    EXPECT_DOUBLE_EQ (surface().getPlayPosition(), 1.25);
    ASSERT_TRUE (showsPictureAt (1.25));
    EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface()), 454, 246, TestMedia::clipColours()[2], 12));

    GuiTestSupport::click (*area().playPauseButton);
    EXPECT_FALSE (project.kernel.isPlaying (Slot::score));
    EXPECT_FALSE (area().playButtonLookAndFeel.isPlaying);

    // Paused, the device renders silence and nothing moves.
    project.render (0.5);
    area().timerCallback();
    // 1.25 s at 44100 samples a second is 55125, so the half second rendered while paused has
    // added nothing.
    EXPECT_EQ (project.kernel.getPosition (Slot::score), 55125);
    EXPECT_EQ (area().transport->timelineSlider->getValue(), 1.25);
    EXPECT_DOUBLE_EQ (surface().getPlayPosition(), 1.25);

    // Played on, both move on together again.
    GuiTestSupport::click (*area().playPauseButton);
    project.render (0.5);
    area().timerCallback();
    EXPECT_EQ (area().transport->timelineSlider->getValue(), 1.75);
    // 1.25 s before the pause and 0.5 s after it make 1.75 s, inside the fourth colour, which
    // starts at 1.5 s.
    ASSERT_TRUE (showsPictureAt (1.75));
    EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface()), 454, 246, TestMedia::clipColours()[3], 12));
}

TEST_F (PlayerPagePlaybackTest, WholePageWithALoadedVideo)
{
    TemporaryFolder folder;
    // The tone swells between a tenth and the whole of its 0.7 amplitude about every 4.8 s, which
    // gives the waveform a visible shape.
    const auto video = TestMedia::ffmpeg ("page-clip.mp4", { "-f", "lavfi", "-i", "testsrc2=s=640x360:r=25:d=30", "-f", "lavfi", "-i", "aevalsrc=0.7*sin(2*PI*220*t)*(0.55+0.45*sin(2*PI*0.21*t)):s=44100:d=30", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "{out}" });
    const auto sound = folder.getChildFile ("source.wav");
    ASSERT_TRUE (SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), sound.getFullPathName().toStdString()).wasOk());
    project.kernel.setSourceAudioFile (sound);
    project.controller.projectData.sourceTrackSettings.gain = -12.0f;

    page.setSize (1600, 1000);
    load (video, 30.0);
    // Nothing plays in this test: the time is set as a move on the timeline would set it, and the
    // timer callback follows before the picture is awaited.
    area().onTimelineChanged (11.0f);
    area().timerCallback();
    ASSERT_TRUE (showsPictureAt (11.0));

    auto image = GuiTestSupport::snapshot (page, "editing-page");
    EXPECT_TRUE (area().transport->timelineSlider->scoreWaveform->label->isVisible());
    EXPECT_NE (middleOfTheVideo(), ColorProperties::deepBlue700) << "the picture, not the drop zone";

    // A super user's QA panel, on the section under the play head.
    page.keyPressed (GuiTestSupport::x11KeyPress ('k', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)), &page);
    area().didSelectSection (area().getSectionViewOnPlayHead());
    GuiTestSupport::snapshot (page, "editing-page-qa-panel");
    EXPECT_TRUE (area().debugView->reportEditor->getText().isNotEmpty());
}
