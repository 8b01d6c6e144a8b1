/*
 * Checks the whole transport bar: how the timeline and add button are laid out, and how gestures
 * on them become calls to the video area, played here by a recorder. The fixture loads a pretend
 * video by setting duration and tempo and placing the blocks. Dragging the play head stops
 * playback, seeks and may resume it, while position updates travel the other way and move the play
 * head without seeking. The time label is shared by play-head drags and section boundary drags.
 */
#include "timeline/TransportComponent.h"

#include "EditorTestSupport.h"

#include <cmath>

using namespace EditorTestSupport;

namespace
{
using Calls = std::vector<std::string>;
using Type = ScorePartType;

/** The transport bar of a 1280-pixel window over a 10-second video at 120 bpm, its sections at
    beats 0 and 8. */
class TransportComponentTest : public TimelineTest
{
protected:
    TransportComponentTest()
    {
        transport.setSize (1280, 200);
        loadVideo();
    }

    /** What the video loading and the tempo update do. */
    void loadVideo()
    {
        transport.videoDuration = 10.0;
        transport.tempo = 120.0;
        placeSections (*transport.timelineSlider, 120.0, 10.0);
    }

    TimelineSlider& slider() { return *transport.timelineSlider; }

    /** A press on the timeline's ruler at each x in turn, then a release at the last one. */
    void dragPlayHead (std::initializer_list<float> xs)
    {
        // Height 10 is in the ruler, above the strip that starts at 28, so the press lands on the
        // slider and not on a block. The list needs at least one position; with just one there is
        // no drag event.
        slider().mouseDown (pressAt (slider(), *xs.begin(), 10.0f));

        for (auto x = xs.begin() + 1; x != xs.end(); ++x)
            slider().mouseDrag (pressAt (slider(), *x, 10.0f));

        slider().mouseUp (pressAt (slider(), *(xs.end() - 1), 10.0f));
    }

    Recorder recorder;
    Project project{ { { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 } } }, 120.0, 10.0 };
    // Declared last, so it is destroyed before the recorder and the project it points to.
    TransportComponent transport{ &recorder, &project.controller };
};
} // namespace

TEST_F (TransportComponentTest, TimelineFillsTheBarBesideTheAddButton)
{
    // The slider ends at 12 + 1222 = 1234, 6 pixels before the button. The button has the strip's
    // top and height, 28 and 84, and leaves 12 pixels free on its right.
    EXPECT_EQ (slider().getBounds(), juce::Rectangle<int> (12, 0, 1222, 200));
    EXPECT_EQ (transport.addSectionButton->getBounds(), juce::Rectangle<int> (1240, 28, 28, 84));
    EXPECT_EQ (transport.addSectionButton->getButtonText(), "+");
    EXPECT_FALSE (transport.addSectionButton->getWantsKeyboardFocus());
    EXPECT_EQ (&slider().getLookAndFeel(), &transport.timelineSliderLookAndFeel);
}

TEST_F (TransportComponentTest, DraggingThePlayHeadStopsSeeksAndResumesOnlyWhatPlayed)
{
    for (const auto playing : { true, false })
    {
        transport.isPlaying = playing;
        dragPlayHead ({ 122.2f, 244.4f, 366.6f });

        // The slider is 1222 pixels wide for 10 seconds, so 122.2 pixels is one second. The press
        // seeks as well as the drags, the release does not, and stop is sent even if nothing was
        // playing.
        Calls expected{ "stop", "seek 1.00", "seek 2.00", "seek 3.00" };
        if (playing)
            expected.push_back ("play");

        EXPECT_EQ (recorder.take(), expected) << (playing ? "playing" : "stopped");
        EXPECT_FALSE (transport.timeTooltip->isVisible());
        EXPECT_FALSE (slider().isDragging);
    }
}

TEST_F (TransportComponentTest, TimeLabelFollowsThePointerOnlyWhileTheButtonIsHeld)
{
    slider().mouseDown (pressAt (slider(), 611.0f, 10.0f));
    EXPECT_TRUE (transport.timeTooltip->isVisible());
    EXPECT_EQ (transport.timeTooltip->getText(), "00:05:00");
    // The label is centred under the pointer: 12 for the slider's left edge, plus 611, less half
    // of the label's 52 pixels. At y 177 it sits below the waveform, which ends at 172.
    EXPECT_EQ (transport.timeTooltip->getBounds(), juce::Rectangle<int> (12 + 611 - 26, 177, 52, 14));

    // Taking this update during the drag would pull the play head away from the pointer, so the
    // value stays at 5.0. The same call works after the release.
    transport.setVideoPosition (8.0);
    EXPECT_DOUBLE_EQ (slider().getValue(), 5.0) << "position updates wait for the drag's end";
    EXPECT_EQ (slider().thumb->getX(), 611 - 7);

    slider().mouseUp (pressAt (slider(), 611.0f, 10.0f));
    EXPECT_FALSE (transport.timeTooltip->isVisible());

    transport.setVideoPosition (8.0);
    EXPECT_DOUBLE_EQ (slider().getValue(), 8.0);
    EXPECT_EQ (slider().thumb->getX(), (int) (1222.0f * 0.8f) - 7);
    EXPECT_EQ (recorder.take(), (Calls{ "stop", "seek 5.00" })) << "a position update never seeks";
}

TEST_F (TransportComponentTest, BoundaryDragShowsItsSnappedTime)
{
    // Bar 2, beat 1, both counted from 0, is 2 * 4 + 1 = 9 beats, which at half a second each is
    // 4.5 seconds, or 0.45 of the timeline.
    transport.onDragSections ({ 2, 1, 0.0 }, true);
    EXPECT_EQ (transport.timeTooltip->getText(), "00:04:50") << "9 beats at 120 bpm";
    EXPECT_EQ (transport.timeTooltip->getX(), (int) (12.0f + 0.45f * 1222.0f - 26.0f));
    EXPECT_TRUE (transport.timeTooltip->isVisible());

    transport.onDragSections ({ 2, 1, 0.0 }, false);
    EXPECT_FALSE (transport.timeTooltip->isVisible());
}

TEST_F (TransportComponentTest, KeyboardStepSeeksAndPlacesTheLabel)
{
    slider().setValue (2.5, juce::dontSendNotification);
    // The new value goes out as a seek, but the label is written from the slider's own value,
    // still 2.5, and stays hidden because no button is held.
    transport.onTimelineSliderChanged (3.5f);

    EXPECT_EQ (recorder.take(), (Calls{ "seek 3.50" }));
    EXPECT_EQ (transport.timeTooltip->getText(), "00:02:50") << "the play head moves at the next position update";
    EXPECT_FALSE (transport.timeTooltip->isVisible());
}

TEST_F (TransportComponentTest, AddButtonAsksTheProjectForASectionAtThePlayHead)
{
    struct Case
    {
        const char* what;
        std::vector<Section> sections;
        double videoDuration;
        bool playing;
        double playHead;
        Calls calls;
        std::vector<double> starts;
    };

    const std::vector<Section> twoSections{ { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 } } };
    // The play head at 1.0 second is on beat 2, inside the section from 0 to 8, and the new start
    // is 4, halfway. At 6.0 seconds it is on beat 12, between 8 and the video's end at 20, and the
    // new start is 14, halfway again. Without a video the click does nothing, not even pause. A
    // section of one beat stays whole, yet "added" is still reported.
    const Case cases[] = {
        { "no video", twoSections, 0.0, true, 1.0, {}, { 0, 8 } },
        { "stopped", twoSections, 10.0, false, 1.0, { "added" }, { 0, 4, 8 } },
        { "playing: paused first", twoSections, 10.0, true, 6.0, { "playPause", "added" }, { 0, 8, 14 } },
        { "no room: reported all the same", { { Type::Start, { 0, 0 } }, { Type::Climax, { 0, 1 } } }, 10.0, false, 0.2, { "added" }, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        // A passing Project turns the case's list into project data. The blocks still point to the
        // previous sections, so they are rebuilt right after.
        project.controller.projectData.sections = Project (c.sections, 120.0, 10.0).controller.projectData.sections;
        slider().resetMarkers();
        transport.videoDuration = c.videoDuration;
        transport.isPlaying = c.playing;
        slider().setValue (c.playHead, juce::dontSendNotification);

        GuiTestSupport::click (*transport.addSectionButton);
        EXPECT_EQ (recorder.take(), c.calls) << c.what;
        EXPECT_EQ (project.startsInBeats(), c.starts) << c.what;
        EXPECT_EQ (slider().scoreView->sectionViewManager.views.size(), c.starts.size()) << c.what << ": blocks rebuilt";
    }
}

TEST_F (TransportComponentTest, SectionReportsReachTheVideoArea)
{
    auto* view = slider().scoreView->sectionViewManager.views[1].get();
    slider().scoreView->didSelectPart (view);
    slider().scoreView->didDoubleSelectSection (view);
    slider().scoreView->wantsToEraseSection (view, true);
    // A release with no distance moved is still reported as a change.
    slider().scoreView->onSectionDrag (view, 0.0f, true);
    GuiTestSupport::click (*slider().sourceVolumeButton);

    EXPECT_EQ (recorder.take(), (Calls{ "selectSection #1", "double #1", "erase #1 ask", "changed moved", "volume 1 SourceVolume" }));
}

TEST_F (TransportComponentTest, Gallery)
{
    std::vector<float> music (48000 * 10), source (48000 * 10);
    for (size_t i = 0; i < music.size(); ++i)
    {
        music[i] = 0.7f * std::sin ((float) i * 0.05f) * (0.3f + 0.7f * std::abs (std::sin ((float) i * 0.00005f)));
        source[i] = 0.5f * std::sin ((float) i * 0.2f) * std::abs (std::sin ((float) i * 0.0002f));
    }

    Project five{ { { Type::Start, { 0, 0 } }, { Type::BuildUp, { 1, 0 } }, { Type::Climax, { 2, 0 }, true }, { Type::BuildDown, { 3, 2 } }, { Type::SonicLogo, { 4, 1 } } }, 120.0, 10.0 };
    // The blocks for these five sections are built by loadVideo() further down, so the list has to
    // be in place before that call.
    project.controller.projectData.sections = five.controller.projectData.sections;
    slider().scoreView->sampleWaveform->loadSamples (music.data(), music.size());
    slider().scoreWaveform->waveform->loadSamples (source.data(), source.size());
    slider().scoreWaveform->label->setVisible (true);
    loadVideo();
    transport.setVideoPosition (3.2);
    // Sent as a drag still in progress, so the label stays visible for the picture, at bar 3, beat
    // 2: 14 beats, or 7 seconds.
    transport.onDragSections ({ 3, 2, 0.0 }, true);

    const auto image = galleryShot (transport, "transport");
    // Bright pixels inside the label's bounds show that its text was really painted.
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, transport.timeTooltip->getBounds()), 200) << "the time label";
}
