/*
 * Checks the timeline slider by itself: its layout, play head, ruler ticks, volume buttons and
 * section blocks, and the reports it passes to its delegate. The fixture joins a slider to a
 * recorder and to a project of three sections at 120 bpm over 10 seconds. Tests that need ticks or
 * placed blocks first call placeSections with a tempo and a duration, since the ruler is empty
 * until then. Painted results are read from snapshots, and reports are compared as text.
 */
#include "timeline/TimelineSlider.h"

#include "ui/TimelineSliderLookAndFeel.h"

#include "EditorTestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace EditorTestSupport;

namespace
{
using Calls = std::vector<std::string>;
using Type = ScorePartType;

/** A timeline 1222 x 200 (as in a 1280-pixel window) with the transport bar's look-and-feel. */
class TimelineSliderTest : public TimelineTest
{
protected:
    TimelineSliderTest()
    {
        slider.setLookAndFeel (&sliderLookAndFeel);
        slider.setSize (1222, 200);
    }

    // A JUCE component keeps just a pointer to its look-and-feel, so the slider lets go of it
    // while both still exist. The slider is also declared last, and so destroyed before the
    // project and recorder it points to.
    ~TimelineSliderTest() override { slider.setLookAndFeel (nullptr); }

    Recorder recorder;
    Project project{ { { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 }, true }, { Type::SonicLogo, { 4, 0 } } }, 120.0, 10.0 };
    TimelineSliderLookAndFeel sliderLookAndFeel;
    TimelineSlider slider{ &recorder, &project.controller };
};
} // namespace

TEST_F (TimelineSliderTest, LayoutStacksRulerStripWaveformAndAFreeBand)
{
    // From the top: 28 pixels of ruler, 84 of strip and 60 of waveform, which ends at 172 and
    // leaves 28 of the 200 free. The thumb is 14 wide, so at time 0 it starts at -7, half of it
    // outside the slider.
    EXPECT_EQ (slider.scoreView->getBounds(), juce::Rectangle<int> (0, 28, 1222, 84));
    EXPECT_EQ (slider.scoreWaveform->getBounds(), juce::Rectangle<int> (0, 112, 1222, 60));
    EXPECT_EQ (slider.volumeButton->getBounds(), juce::Rectangle<int> (4, 4, 20, 20));
    EXPECT_EQ (slider.sourceVolumeButton->getBounds(), juce::Rectangle<int> (4, 120, 20, 20)) << "8 below the waveform's top";
    EXPECT_EQ (slider.thumb->getBounds(), juce::Rectangle<int> (-7, 0, 14, 171));

    slider.setSize (900, 260);
    EXPECT_EQ (slider.sourceVolumeButton->getY(), slider.scoreWaveform->getY() + 8);
    EXPECT_FALSE (slider.scoreWaveform->label->isVisible()) << "no caption before the video's sound is known";
    EXPECT_EQ (slider.scoreWaveform->label->getText(), "Original audio");
}

TEST_F (TimelineSliderTest, ThumbIsCentredOnThePlayHead)
{
    slider.setRange (0.0, 10.0, 0.0);
    // Half of the thumb's 14 pixels is taken off the position: 5 of 10 seconds is 1222 / 2 = 611,
    // less 7 is 604.
    const std::pair<double, int> cases[] = { { 0.0, -7 }, { 5.0, 604 }, { 10.0, 1215 } };

    for (const auto& [seconds, x] : cases)
    {
        slider.setValue (seconds, juce::dontSendNotification);
        // The value is set without a notification, so the thumb is placed by an explicit call.
        slider.placeThumb();
        EXPECT_EQ (slider.thumb->getX(), x) << seconds;
    }
}

TEST_F (TimelineSliderTest, RulerDrawsBarTicksLongerThanBeatTicks)
{
    slider.setSize (1000, 200);
    // The area starts at x 30 to keep clear of the volume button, which ends at 24, and of the
    // thumb.
    EXPECT_EQ (GuiTestSupport::brightestChannelIn (GuiTestSupport::snapshot (slider), { 30, 0, 970, 28 }), 0) << "no ticks before the tempo is known";

    // A 1-pixel line at a whole x covers half of the pixels on each side of it.
    placeSections (slider, 120.0, 10.0);
    const struct
    {
        const char* what;
        // At 120 bpm over 10 seconds, 1000 pixels hold 20 beats of 50 pixels, with a tick 1 pixel
        // right of each beat. Beat 4 opens bar 1 at 201, beat 5 is at 251 and beat 19 at 951.
        // Ticks start at y 6, so a bar tick of 16 pixels has its last row at 21 and a beat tick of
        // 8 at 13.
        int x, y, alpha;
    } cases[] = {
        { "bar 1", 201, 6, 0xe6 / 2 },
        { "bar 1, 16 pixels long", 200, 21, 0xe6 / 2 },
        { "bar 1 ends", 201, 22, 0 },
        { "beat 5", 251, 6, 0x66 / 2 },
        { "beat 5, 8 pixels long", 250, 13, 0x66 / 2 },
        { "beat 5 ends", 251, 14, 0 },
        { "between beats", 226, 10, 0 },
        { "above the ruler", 201, 5, 0 },
        { "the last beat inside", 951, 10, 0x66 / 2 },
    };

    const auto image = GuiTestSupport::snapshot (slider);
    for (const auto& c : cases)
        EXPECT_NEAR (image.getPixelAt (c.x, c.y).getAlpha(), c.alpha, 3) << c.what;
}

TEST_F (TimelineSliderTest, VolumeButtonsShowMutedTracksFromTheNextPaint)
{
    struct Case
    {
        float music, source;
        bool musicMuted, sourceMuted;
    };

    // A gain of -60 or below counts as muted, while -59.9 does not. The rows mix the two tracks so
    // that a swapped pair would show.
    const Case cases[] = { { 0.0f, -60.0f, false, true }, { -60.0f, -59.9f, true, false }, { -100.0f, -80.0f, true, true } };

    for (const auto& c : cases)
    {
        project.controller.projectData.scoreTrackSettings.gain = c.music;
        project.controller.projectData.sourceTrackSettings.gain = c.source;
        // The muted flags are brought up to date while painting, so a snapshot has to come before
        // they are read.
        GuiTestSupport::snapshot (slider);
        EXPECT_EQ (slider.volumeButtonLookAndFeel.isMuted, c.musicMuted) << c.music;
        EXPECT_EQ (slider.sourceVolumeButtonLookAndFeel.isMuted, c.sourceMuted) << c.source;
    }
}

TEST_F (TimelineSliderTest, VolumeButtonsReportTheirTrackAndToggle)
{
    GuiTestSupport::click (*slider.volumeButton);
    GuiTestSupport::click (*slider.sourceVolumeButton);
    EXPECT_EQ (recorder.take(), (Calls{ "volume 0 Volume", "volume 1 SourceVolume" }));
    EXPECT_TRUE (slider.volumeButton->getToggleState());
    EXPECT_FALSE (slider.volumeButton->getWantsKeyboardFocus() || slider.sourceVolumeButton->getWantsKeyboardFocus());

    // Without a delegate a click must neither crash nor reach the recorder that was attached
    // before.
    slider.delegate = nullptr;
    GuiTestSupport::click (*slider.volumeButton);
    EXPECT_TRUE (recorder.calls.empty());
}

TEST_F (TimelineSliderTest, ArrowKeysAreLeftToThePage)
{
    slider.setRange (0.0, 10.0, 0.0);
    slider.setValue (5.0, juce::dontSendNotification);

    for (auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey })
        for (auto modifiers : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::shiftModifier), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier) })
            EXPECT_FALSE (slider.keyPressed (juce::KeyPress (key, modifiers, 0))) << key;

    EXPECT_EQ (slider.getValue(), 5.0);
}

TEST_F (TimelineSliderTest, ResetMarkersBuildsOneBlockPerSectionForTheVideoAreaToPlace)
{
    slider.resetMarkers();
    // A reference, not a copy, so it also shows the result of the second resetMarkers() below.
    const auto& views = slider.scoreView->sectionViewManager.views;
    ASSERT_EQ (views.size(), 3u);

    for (size_t i = 0; i < views.size(); ++i)
    {
        EXPECT_EQ (views[i]->index, i);
        // The block points to the project's own section, so edits there reach it without a copy,
        // and a changed list calls for a new set of blocks.
        EXPECT_EQ (views[i]->settings, project.controller.projectData.sections.get (i));
        EXPECT_EQ (views[i]->getParentComponent(), nullptr) << "not yet a child";
    }

    placeSections (slider, 120.0, 10.0);
    project.controller.projectData.sections.list.clear();
    slider.resetMarkers();
    EXPECT_TRUE (views.empty());
    EXPECT_EQ (slider.scoreView->getNumChildComponents(), 1) << "only the music's waveform is left";
}

TEST_F (TimelineSliderTest, AStripOfThousandsOfBlocksOnScreenIsBuiltReplacedAndDestroyedWithoutAskingTheDisplayForEach)
{
    std::vector<Section> sections;
    // A section every 2 beats makes 4000 beats, but the 10-second video holds 20, so nearly all
    // the blocks lie past its end.
    for (int i = 0; i < 2000; ++i)
        sections.push_back ({ (Type) (i % 4), ScoreTime::fromWholeBeats (2 * i) });

    Project large{ sections, 120.0, 10.0 };
    auto timeline = std::make_unique<TimelineSlider> (&recorder, &large.controller);
    timeline->setSize (1222, 200);
    // The timeline needs a real window here, since the test counts requests to the display. The
    // messages from opening it are flushed before counting starts.
    timeline->addToDesktop (0);
    timeline->setVisible (true);
    GuiTestSupport::flushMessages();

    // Runs the work and returns how many display requests were added meanwhile.
    const auto requestsOf = [] (const std::function<void()>& work)
    {
        const auto before = GuiTestSupport::displayRequestCount();
        work();
        return GuiTestSupport::displayRequestCount() - before;
    };

    // With 2000 blocks, even one request for each would go far over the limit of 100.
    EXPECT_LT (requestsOf ([&]
                   { placeSections (*timeline, 120.0, 10.0); }),
        100u)
        << "built";
    EXPECT_LT (requestsOf ([&]
                   { placeSections (*timeline, 120.0, 10.0); }),
        100u)
        << "replaced";
    // Still 2000 after the second placing, so the old blocks were replaced and not added to.
    EXPECT_EQ (timeline->scoreView->sectionViewManager.views.size(), sections.size());
    EXPECT_LT (requestsOf ([&]
                   { timeline.reset(); }),
        100u)
        << "destroyed";
}

TEST_F (TimelineSliderTest, StripReportsArePassedUp)
{
    placeSections (slider, 120.0, 10.0);
    auto* view = slider.scoreView->sectionViewManager.views[1].get();

    // 0.25 of 10 seconds is 2.5 seconds, or beat 5 at 120 bpm, written 1.1 for bar 1, beat 1, both
    // counted from 0. A drag in progress just shows that position; the release hides it and then
    // reports the change.
    slider.scoreView->onSectionHandleDrag (view, false, 0.25f, false);
    slider.scoreView->onSectionHandleDrag (view, false, 0.25f, true);
    slider.scoreView->didSelectPart (view);
    slider.scoreView->didDoubleSelectSection (view);
    slider.scoreView->wantsToEraseSection (view, true);

    EXPECT_EQ (recorder.take(), (Calls{ "sections 1.1 shown", "sections 1.1 hidden", "changed resized", "select #1", "double #1", "erase #1 ask" }));
}

TEST_F (TimelineSliderTest, Gallery)
{
    std::vector<float> music (48000 * 10), source (48000 * 10);
    for (size_t i = 0; i < music.size(); ++i)
    {
        // A fast sine under a slow envelope. The music's envelope stays at 0.3 or above, while the
        // source's falls to silence, so the two waveforms look different.
        music[i] = 0.7f * std::sin ((float) i * 0.05f) * (0.3f + 0.7f * std::abs (std::sin ((float) i * 0.00005f)));
        source[i] = 0.5f * std::sin ((float) i * 0.2f) * std::abs (std::sin ((float) i * 0.0002f));
    }

    slider.scoreView->sampleWaveform->loadSamples (music.data(), music.size());
    slider.scoreWaveform->waveform->loadSamples (source.data(), source.size());
    slider.scoreWaveform->label->setVisible (true);
    project.controller.projectData.sourceTrackSettings.gain = -60.0f;
    placeSections (slider, 120.0, 10.0);
    slider.setValue (3.2, juce::dontSendNotification);
    slider.placeThumb();

    const auto image = galleryShot (slider, "timeline");
    // 7 is half the thumb's width, so this samples its centre line, at a height inside the strip.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, slider.thumb->getX() + 7, 100, ColorProperties::thumbColor)) << "the play-head line";

    // An hour at 180 bpm: a beat every 0.11 pixel.
    placeSections (slider, 180.0, 3600.0);
    galleryShot (slider, "timeline_hour");
}
