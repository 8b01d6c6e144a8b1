/*
 * Follows a video from the drop zone, or from a stored address, to the sections, music and history
 * entry that come of it, with real generated media on the page's own surface. Loading is
 * asynchronous, so each case starts a load and runs the message loop until its outcome shows: a
 * longer history on success, an alert on failure. The checks then compare the project, the
 * timeline, the surface and the rendered song, which must agree on length and content. Failed
 * loads must leave the history and any earlier music as they were.
 */
#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "PageTestSupport.h"
#include "TestMedia.h"

#include "project/ProjectFile.h"
#include "project/UniqueIdCounter.h"
#include "services/DeploymentSettings.h"
#include "services/UserData.h"

using namespace PageTestSupport;

namespace
{
using Slot = AudioKernel::Slot;
using Type = ScorePartType;

// Looks at the first channel alone, and gives 0 for a track without samples, so a result above 0
// means that something is audible there.
float peakOf (const Track& track)
{
    float peak = 0.0f;
    for (size_t i = 0; i < track.getLength(); ++i)
        peak = std::max (peak, std::abs (track.getChannels()[0][i]));
    return peak;
}

/** A new project (the five default sections, all at 0) on the editing page, whose own surface
    plays the generated videos dropped on it. */
class PlayerPageLoadingTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageLoadingTest() { page.setSize (1280, 800); }

    VideoPlayerComponent& area() { return *page.videoPlayer; }
    VideoContainer& surface() { return *area().videoContainer; }
    TimelineSlider& timeline() { return *area().transport->timelineSlider; }
    const SectionSettingsManager& sections() { return controller.projectData.sections; }
    // Needs a song in the slot, so call it after a load has succeeded.
    Song& song() { return *kernel.getSong (Slot::score); }

    /** Drops the video on the drop zone and waits until its music is recorded in the history. */
    void drop (const juce::File& video)
    {
        // The count is taken before the drop and captured by value, so the wait ends on this
        // drop's entry and not on an earlier one.
        const auto entries = controller.history.size();
        area().videoPlaceholder->onFileDropped (video);
        ASSERT_TRUE (GuiTestSupport::runUntil ([this, entries]
            { return controller.history.size() > entries; }))
            << video.getFileName();
    }

    /** Drops a video that cannot be played and waits for the alert. */
    void dropUnplayable (const juce::File& video)
    {
        // An alert left from an earlier attempt would end the wait below at once.
        area().currentAlert.reset();
        area().videoPlaceholder->onFileDropped (video);
        ASSERT_TRUE (GuiTestSupport::runUntil ([this]
            { return area().currentAlert != nullptr; }));
    }

    // The predicate turns down each label after noting its text, so the search goes on through all
    // of them. Without an alert the result is empty.
    juce::String alertText()
    {
        juce::StringArray texts;
        if (area().currentAlert != nullptr)
            DialogTestSupport::findChild<juce::Label> (*area().currentAlert->getPopUp(), [&texts] (juce::Label& label)
                { texts.add (label.getText()); return false; });
        return texts.joinIntoString ("|");
    }

    // The sections' starts in bars. The beat is checked on the way, since a bar number alone would
    // hide a section that starts inside a bar.
    std::vector<int32_t> bars()
    {
        std::vector<int32_t> result;
        for (const auto& section : sections().list)
        {
            EXPECT_EQ (section->timeMarker.scoreTime.beat, 0);
            result.push_back (section->timeMarker.scoreTime.bar);
        }
        return result;
    }

    std::vector<Type> types()
    {
        std::vector<Type> result;
        for (const auto& section : sections().list)
            result.push_back (section->timeMarker.type);
        return result;
    }

    std::vector<HistoryEvent> events()
    {
        std::vector<HistoryEvent> result;
        for (const auto& entry : controller.history)
            result.push_back (entry.event);
        return result;
    }

    // The order matters: the controller is built from the packages, and the page holds pointers to
    // the objects above it. Declared last, the page is destroyed first.
    DemoPackages packages;
    Package& package = *packages.current;
    ProjectDataController controller{ packages };
    AudioKernel kernel;
    RecordingPageDelegate delegate;
    UserData user;
    PlayerPage page{ &delegate, nullptr, &kernel, &controller, nullptr, nullptr, &user };
};
} // namespace

TEST_F (PlayerPageLoadingTest, ADroppedVideoGetsTheDefaultSectionsForItsLengthAndMusicAsLong)
{
    struct Case
    {
        const char* name;
        double seconds;
        // False takes the logo out of the package for this case.
        bool logo;
        bool sound;
        std::vector<Type> types;
        // At two seconds a bar, 60 s hold 30 bars, so the 2 s logo starts at bar 29 and ends with
        // the video. In the 4 s video it starts at bar 1 for the same reason.
        std::vector<int32_t> bars;
    };

    // 120 bpm: two seconds a bar; the demo package's logo lasts 2 s (2.5 s with its tail).
    const Case cases[] = {
        { "60 s with a logo", 60.0, true, true, { Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown, Type::SonicLogo }, { 0, 6, 14, 24, 29 } },
        { "18 s without a logo", 18.0, false, false, { Type::Start, Type::BuildUp, Type::Climax }, { 0, 2, 5 } },
        { "7 s", 7.0, false, true, { Type::Start, Type::Climax }, { 0, 2 } },
        { "4 s with a logo", 4.0, true, false, { Type::Climax, Type::SonicLogo }, { 0, 1 } },
        { "1 s: a logo longer than the video", 1.0, true, true, { Type::Climax }, { 0 } },
        { "a fifth of a second", 0.2, false, false, { Type::Climax }, { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each round starts from a new project. Sections placed by the round before would be
        // stretched to the new length instead of being chosen for it, and an old history entry
        // would spoil the check for exactly one.
        controller.projectData = ProjectData();
        controller.clearHistory();
        controller.tempo = controller.duration = 0.0;
        area().loadVideo ({}, [] {});
        // Lives until the end of the round. The 4 s case, which comes after two cases without a
        // logo, expects the logo to be back.
        std::optional<ScopedNoSonicLogo> noLogo;
        if (!c.logo)
            noLogo.emplace (package);

        drop (TestMedia::blankVideo (c.seconds, c.sound));

        EXPECT_EQ (types(), c.types);
        EXPECT_EQ (bars(), c.bars);
        EXPECT_EQ (events(), std::vector<HistoryEvent>{ HistoryEvent::SelectVideo });
        EXPECT_EQ (timeline().scoreView->sectionViewManager.views.size(), c.types.size());

        // The encoded file may differ slightly from the length asked for, so the exact checks
        // below use the measured duration.
        const auto seconds = surface().getVideoDuration();
        EXPECT_NEAR (seconds, c.seconds, 0.05);
        EXPECT_EQ (controller.duration, seconds);
        EXPECT_EQ (controller.tempo, 120.0);
        // Rounded up, so the music is never shorter than the video: a duration of exactly 7.0 s
        // gives 308700 samples.
        EXPECT_EQ (song().getLength(), (size_t) std::ceil (44100.0 * seconds));
        if (c.seconds >= 1.0) // under a beat long, the Climax holds no note
        {
            EXPECT_GT (peakOf (song().getTrack (0)), 0.0f) << "the music is rendered";
        }
        EXPECT_EQ (peakOf (song().getTrack (1)) > 0.0f, c.sound) << "the video's own sound";
        EXPECT_EQ (timeline().scoreWaveform->label->isVisible(), c.sound);
        EXPECT_EQ (kernel.getPosition (Slot::score), 0);
    }
}

TEST_F (PlayerPageLoadingTest, ANewVideoStretchesPlacedSectionsAndKeepsTheirMusic)
{
    drop (TestMedia::blankVideo (60.0, true));
    // Pairs each part's name with the addresses of its loop files, so equal results mean the very
    // same files and not just similar ones. It reads the current song at each call, and so sees
    // the new one after the second drop.
    const auto materialOf = [this]
    {
        std::vector<std::pair<std::string, std::vector<AudioFile*>>> material;
        for (const auto& part : song().scoreController->score->parts)
            material.emplace_back (part.currentPartName, part.loopList.files);
        return material;
    };
    const auto before = materialOf();

    // 40 s: each section keeps its share of the length, in whole bars; the new video has no sound.
    drop (TestMedia::blankVideo (40.0, false));

    // The starts 0, 6, 14, 24 and 29 are scaled by 40 / 60: 14 becomes 9.33 and is placed at bar
    // 9, 29 becomes 19.33 and is placed at bar 19, and the others come out whole.
    EXPECT_EQ (bars(), (std::vector<int32_t>{ 0, 4, 9, 16, 19 }));
    EXPECT_EQ (events(), (std::vector<HistoryEvent>{ HistoryEvent::SelectVideo, HistoryEvent::SelectVideo }));
    EXPECT_EQ (song().getLength(), (size_t) std::ceil (44100.0 * surface().getVideoDuration()));
    EXPECT_EQ (materialOf(), before) << "the sections keep their material";
    EXPECT_EQ (peakOf (song().getTrack (1)), 0.0f) << "not the earlier video's sound";
    EXPECT_FALSE (timeline().scoreWaveform->label->isVisible());
}

TEST_F (PlayerPageLoadingTest, AnUnplayableNewVideoGivesWayToThePreviousOneAndCanBeTriedAgain)
{
    auto settings = DeploymentSettings::current();
    // The settings are shared beyond this case, so the earlier ones are kept to be put back at its
    // end.
    const auto previousSettings = settings;
    settings.codecDownloadPage = "https://example.com/codecs";
    DeploymentSettings::setCurrent (settings);

    const auto good = TestMedia::blankVideo (7.0, true);
    drop (good);
    const auto length = song().getLength();

    // The second round drops the same kind of file again: the failure must be reported anew, and
    // the project must still hold the good video afterwards.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        dropUnplayable (TestMedia::unknownCodec());
        EXPECT_TRUE (alertText().contains ("Couldn't load the file!"));

        EXPECT_EQ (area().currentAlert->getPopUp()->getHeight(), 300) << "tall enough for the hint's lines";

        if (attempt == 0)
            GuiTestSupport::writePng (GuiTestSupport::snapshot (*area().currentAlert->getPopUp()), "unsupported-video-alert");
        EXPECT_TRUE (alertText().contains ("Unsupported stream\n\nYou may need to install the right codecs. You can find them at https://example.com/codecs"));

        EXPECT_EQ (controller.projectData.videoUrl, juce::URL (good));
        // The previous video is loaded again asynchronously. Its address alone could be set before
        // the media is ready, so the wait also asks for a duration close to its 7 s.
        ASSERT_TRUE (GuiTestSupport::runUntil ([this, &good]
            { return surface().getCurrentVideoURL() == juce::URL (good) && surface().getVideoDuration() > 6.0; }));
        EXPECT_EQ (events(), std::vector<HistoryEvent>{ HistoryEvent::SelectVideo }) << "no entry";
        EXPECT_EQ (song().getLength(), length) << "the music stays";
        EXPECT_EQ (area().transport->videoDuration, surface().getVideoDuration());
    }

    DeploymentSettings::setCurrent (previousSettings);
}

TEST_F (PlayerPageLoadingTest, AnUnplayableFirstVideoLeavesTheProjectWithoutOne)
{
    const auto broken = TestMedia::unknownCodec();
    dropUnplayable (broken);

    // With no earlier video to return to, the address is cleared, the surface is hidden and the
    // drop zone offers its browse button again.
    EXPECT_TRUE (controller.projectData.videoUrl.isEmpty());
    EXPECT_TRUE (surface().getCurrentVideoURL().isEmpty());
    EXPECT_FALSE (surface().isVisible());
    EXPECT_TRUE (area().videoPlaceholder->browseButton->isVisible());
    EXPECT_EQ (area().transport->videoDuration, 0.0);
    EXPECT_TRUE (controller.history.empty());
}

TEST_F (PlayerPageLoadingTest, AnUnplayableRestoredVideoKeepsItsAddressAndIsReportedAtEachTry)
{
    drop (TestMedia::blankVideo (7.0, false));
    const auto broken = juce::URL (TestMedia::unknownCodec());
    // Sets the address directly in the project, as a restored entry would. Unlike a dropped video
    // that fails, it must survive the failed load, so that a later try can still find the file.
    controller.setVideoUrl (broken);

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        area().currentAlert.reset();
        page.loadVideo (true, false);
        ASSERT_TRUE (GuiTestSupport::runUntil ([this]
            { return area().currentAlert != nullptr; }));

        EXPECT_EQ (controller.projectData.videoUrl, broken);
        EXPECT_TRUE (surface().getCurrentVideoURL().isEmpty());
        EXPECT_EQ (area().transport->videoDuration, 0.0);
        // The one entry is from the 7 s video dropped first.
        EXPECT_EQ (controller.history.size(), 1u);
    }
}

TEST_F (PlayerPageLoadingTest, AProjectOfManySectionsOpensAndUndoesWithoutAskingTheDisplayForEachOne)
{
    // A window on screen: a block placed or removed there could ask the display whether the
    // window shows, a round trip each, which for a large project held the window for long.
    page.addToDesktop (0);
    page.setVisible (true);
    GuiTestSupport::flushMessages();

    // Large enough for a request per section to stand out: the limits at the end allow fewer than
    // 2000 / 10 = 200 requests for each whole operation.
    constexpr size_t sectionCount = 2000;
    ProjectFile::Contents contents;
    auto& list = contents.projectData.sections.list;
    // A new project already holds the default sections, which would add to the count.
    list.clear();

    for (size_t i = 0; i < sectionCount; ++i)
    {
        list.push_back (std::make_unique<SectionSettings>());
        // Types run through the values 0 to 3, and starts lie two beats apart, so section 3 starts
        // at beat 6. Every third section uses the theme, from section 0 on; section 1 does not,
        // which the undo check relies on.
        list.back()->timeMarker = { (Type) (i % 4), ScoreTime::fromWholeBeats ((int32_t) (2 * i)), i % 3 == 0, takeUniqueId(), {} };
    }

    contents.projectData.videoUrl = juce::URL (TestMedia::blankVideo (10.0, true));
    contents.projectData.packageId = package.id;

    // The counter keeps running, so the difference between two readings gives the requests of one
    // operation.
    const auto beforeOpen = GuiTestSupport::displayRequestCount();
    controller.adoptProject (std::move (contents));
    page.loadVideo (true, true);
    // The entry is recorded once the music is there, so the blocks and the score can be checked
    // after it.
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return controller.history.size() == 1; }));
    const auto openRequests = GuiTestSupport::displayRequestCount() - beforeOpen;

    const auto& views = timeline().scoreView->sectionViewManager.views;
    ASSERT_EQ (views.size(), sectionCount);
    EXPECT_TRUE (timeline().showsProjectSections());
    EXPECT_EQ (song().scoreController->score->parts.size(), sectionCount) << "every section is composed";

    // Section 1 starts without the theme, so this is a real change, with an entry of its own for
    // the undo to take back.
    page.onUseTheme (true, sections().list[1].get());
    ASSERT_EQ (controller.history.size(), 2u);

    // The undo replaces the document: new blocks for its sections, and the music built anew.
    const auto* music = song().scoreController.get();
    const auto beforeUndo = GuiTestSupport::displayRequestCount();
    controller.undo();
    page.loadVideo (true, false);
    // A different score controller shows that the music was rebuilt. The old address is compared
    // and never followed, as its object may be gone by then.
    ASSERT_TRUE (GuiTestSupport::runUntil ([this, music]
        { return song().scoreController.get() != music; }));
    const auto undoRequests = GuiTestSupport::displayRequestCount() - beforeUndo;

    EXPECT_TRUE (timeline().showsProjectSections());
    EXPECT_FALSE (sections().list[1]->timeMarker.usesTheme);
    EXPECT_LT (openRequests, sectionCount / 10);
    EXPECT_LT (undoRequests, sectionCount / 10);
}

TEST (VideoLoadFailureMessage, onlyAMissingCodecGetsTheAddressWhereCodecsAre)
{
    // The hint needs the exact text: the same words with a full stop, or another error, come back
    // unchanged even when an address is given.
    EXPECT_EQ (VideoPlayerComponent::loadFailureMessage ("Unsupported stream", "https://example.com/codecs"),
        "Unsupported stream\n\nYou may need to install the right codecs. You can find them at https://example.com/codecs");
    EXPECT_EQ (VideoPlayerComponent::loadFailureMessage ("Unsupported stream", ""), "Unsupported stream");
    EXPECT_EQ (VideoPlayerComponent::loadFailureMessage ("Unsupported stream.", "https://example.com/codecs"), "Unsupported stream.");
    EXPECT_EQ (VideoPlayerComponent::loadFailureMessage ("Cannot open the file", "https://example.com/codecs"), "Cannot open the file");
}
