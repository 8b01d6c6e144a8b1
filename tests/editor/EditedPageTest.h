/*
 * Sets up a complete player page for tests of the editing page, with a fake video surface in place
 * of a decoder. The constructor gives the surface, the transport and the timeline the same 30
 * seconds and then has the page load the video, so a test starts with composed music and an empty
 * history. The helpers reach into the page's parts and turn history, playback and pop-up cards
 * into simple checks.
 */
#pragma once

#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "PageTestSupport.h"

#include "services/UserData.h"

/** The editing page over a scripted surface holding a 30-second video (15 bars at 120 bpm),
    the music of the default sections at bars 0, 4, 8, 12 and 14 composed by the page. */
class EditedPageTest : public EditorTestSupport::TimelineTest
{
protected:
    using Slot = AudioKernel::Slot;

    EditedPageTest()
    {
        page.setSize (1280, 800);
        surface.load (30.0);
        /* The lengths are set before loadVideo(), so that the page finds a video of 30 seconds
           when it composes. */
        area().transport->videoDuration = 30.0;
        timeline().setRange (0.0, 30.0, 0.0);
        project.controller.setVideoUrl (surface.url);
        page.loadVideo (true, false);
        EXPECT_TRUE (project.controller.history.empty());
    }

    VideoPlayerComponent& area() { return *page.videoPlayer; }
    TimelineSlider& timeline() { return *area().transport->timelineSlider; }
    SectionView& view (size_t index) { return *timeline().scoreView->sectionViewManager.views.at (index); }
    size_t sectionCount() { return project.controller.projectData.sections.list.size(); }

    /** The events of the entries appended since the last call. */
    std::vector<HistoryEvent> newEntries()
    {
        /* Moves seenEntries to the present size, so a second call without edits in between returns
           an empty list. */
        std::vector<HistoryEvent> events;
        for (auto i = seenEntries; i < project.controller.history.size(); ++i)
            events.push_back (project.controller.history[i].event);
        seenEntries = project.controller.history.size();
        return events;
    }

    /** The composed part of the section, found by its id. */
    const ScorePart* partOf (const SectionSettings& section)
    {
        /* The pointer leads into the score's own list, so it should be fetched again after
           composing. It is null if no part has the id. */
        for (const auto& part : project.song().scoreController->score->parts)
            if (part.timeMarker.uniqueId == section.timeMarker.uniqueId)
                return &part;
        return nullptr;
    }

    void play()
    {
        area().onPlayPause();
        ASSERT_TRUE (project.kernel.isPlaying (Slot::score));
    }

    void expectStopped()
    {
        EXPECT_FALSE (project.kernel.isPlaying (Slot::score));
        EXPECT_FALSE (surface.playing);
        EXPECT_FALSE (area().playButtonLookAndFeel.isPlaying);
    }

    bool press (const juce::KeyPress& key) { return page.keyPressed (key, &page); }

    /* Moves the slider without telling its listeners, so nothing that reacts to a user's drag
       runs. */
    void seek (double seconds) { timeline().setValue (seconds, juce::dontSendNotification); }

    template <typename PopUp>
    PopUp* openCard()
    {
        /* Pending messages are delivered first, so a card opened by one is found. The result is
           null if no call-out is open or it holds no such card. */
        DialogTestSupport::flushMessages();
        return page.callOutBox != nullptr ? DialogTestSupport::findChild<PopUp> (*page.callOutBox) : nullptr;
    }

    bool waitUntilClosed()
    {
        return GuiTestSupport::runUntil ([this]
            { return page.callOutBox == nullptr; });
    }

    PageTestSupport::ComposedProject project;
    PageTestSupport::RecordingPageDelegate delegate;
    UserData user;
    /* The page takes ownership of this object through the unique_ptr below, while surface keeps
       referring to it. It must not be deleted here, and surface is valid for as long as the page
       keeps it. */
    PageTestSupport::FakeVideoContainer* surfacePointer = new PageTestSupport::FakeVideoContainer();
    PageTestSupport::FakeVideoContainer& surface = *surfacePointer;
    /* Declared after the objects it gets pointers to, so it is destroyed before them. */
    PlayerPage page{ &delegate, nullptr, &project.kernel, &project.controller, nullptr, nullptr, &user, std::unique_ptr<VideoContainer> (surfacePointer) };
    size_t seenEntries = 0;
};
