/*
 * Runs undo, redo, the section commands, the volume cards and stop on an editing page, then checks
 * the project, its history, the timeline and the playback. The commands object is built on the
 * fixture's own page, so commands and checks see the same project. newEntries() gives the history
 * events since its previous call, so a check also picks up events that an earlier step left
 * unread. Pop-ups close with a delay, so tests wait for that before they go on.
 */
#include "app/EditingCommands.h"

#include "EditedPageTest.h"

#include "editor/RemoveSectionPopUp.h"
#include "editor/VolumePopUp.h"

namespace
{
/** The commands on the edited page: run alone on the display, as they open call-out boxes. */
class EditingCommandsTest : public EditedPageTest
{
protected:
    /** Three entries of 5, 4 and 3 sections, the last one current, as edits leave them. */
    void recordThreeEntries()
    {
        // Sections go from the end, so indices 4 and 3 are valid when used: 5 sections become 4,
        // then 3. Pushing after each removal makes undo land on 4 and then on 5 sections.
        auto& controller = project.controller;
        controller.pushHistory (HistoryEvent::NewProject);
        controller.removeSectionAtIndex (4);
        controller.pushHistory (HistoryEvent::RemoveSection);
        controller.removeSectionAtIndex (3);
        controller.pushHistory (HistoryEvent::RemoveSection);
        ASSERT_TRUE (controller.needsSave);
        // Uses up the three events recorded here, so an empty result later means that undo and
        // redo added nothing.
        newEntries();
    }

    size_t sectionBlocks() { return timeline().scoreView->sectionViewManager.views.size(); }

    // Reads the first label found in the card. With no card it returns a text, so the comparison
    // fails readably instead of going through a null pointer.
    juce::String openVolumeCardTitle()
    {
        auto* card = openCard<VolumePopUp>();
        return card != nullptr ? DialogTestSupport::findChild<juce::Label> (*card)->getText() : juce::String ("(no card)");
    }

    EditingCommands commands{ page };
};
} // namespace

TEST_F (EditingCommandsTest, UndoAndRedoShowTheEntryWithPlaybackStoppedAndRecordNothing)
{
    recordThreeEntries();

    struct Step
    {
        const char* name;
        void (EditingCommands::*command)();
        bool reloads;
        size_t sections;
        uint32_t historyIndex;
    };

    // The index counts from 1: it starts at 3, two undos bring it to 2 and 1, and a third leaves
    // it at 1. Each row starts from the state the previous one left, so the order matters.
    const Step steps[] = {
        { "undo", &EditingCommands::undo, true, 4, 2 },
        { "undo again", &EditingCommands::undo, true, 5, 1 },
        { "undo at the first entry", &EditingCommands::undo, false, 5, 1 },
        { "redo", &EditingCommands::redo, true, 4, 2 },
        { "redo again", &EditingCommands::redo, true, 3, 3 },
        { "redo at the last entry", &EditingCommands::redo, false, 3, 3 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Playback has to run before the command, as that tells a reload, which stops it, from a
        // command with nothing to step to, which leaves it running.
        play();
        const auto partsBefore = sectionBlocks();

        (commands.*step.command)();

        EXPECT_EQ (sectionCount(), step.sections);
        EXPECT_EQ (project.controller.historyIndex, step.historyIndex);
        EXPECT_TRUE (newEntries().empty());
        EXPECT_EQ (project.controller.history.size(), 3u);
        EXPECT_TRUE (project.controller.needsSave);

        if (step.reloads)
        {
            expectStopped();
            EXPECT_EQ (sectionBlocks(), step.sections) << "the timeline shows the entry's sections";
        }
        else
        {
            EXPECT_TRUE (project.kernel.isPlaying (Slot::score));
            EXPECT_TRUE (surface.playing);
            EXPECT_EQ (sectionBlocks(), partsBefore);
            // The command left playback running, so it is stopped here and the next step begins
            // from the same state as after a reload.
            area().onStop();
        }
    }

    // After a snapshot was restored, undo shows the current entry again without stepping.
    project.controller.takeSnapshot ("Mix", juce::Colours::red);
    project.controller.restoreSnapshot (project.controller.snapshots.back());
    play();
    commands.undo();
    expectStopped();
    // Had undo stepped, the index would be 2 and the timeline would show 4 blocks.
    EXPECT_EQ (project.controller.historyIndex, 3u);
    EXPECT_EQ (sectionBlocks(), 3u);
}

TEST_F (EditingCommandsTest, SectionCommandsActOnTheSectionUnderThePlayHead)
{
    // Sections start at 0, 8, 16, 24 and 28 s.
    seek (9.0);
    // 9 s lies in section 1, which runs from 8 to 16 s.
    commands.toggleBrandMelody();
    const auto firstValue = project.section (1).timeMarker.usesTheme;
    EXPECT_NE (firstValue, ProjectData().sections.get (1)->timeMarker.usesTheme);
    commands.toggleBrandMelody();
    EXPECT_EQ (project.section (1).timeMarker.usesTheme, !firstValue);
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent> (2, HistoryEvent::ChangeUseTheme));

    // 29.5 s is in the last section, index 4. The reshuffle moves the play head to 28 s, still
    // inside that section, so the removal below acts on it too.
    seek (29.5);
    commands.reshuffleSection();
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::Reshuffle });
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return surface.position == 28.0; }))
        << "the play head goes to the last section's start";

    const auto lastId = project.section (4).timeMarker.uniqueId;
    commands.removeSection();
    auto* card = openCard<RemoveSectionPopUp>();
    ASSERT_NE (card, nullptr) << "asks before removing";
    EXPECT_EQ (sectionCount(), 5u);
    card->onConfirm();
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (sectionCount(), 4u);
    // The count alone would not show which section went, so the remaining ids are compared with
    // the removed one.
    for (size_t i = 0; i < sectionCount(); ++i)
        EXPECT_NE (project.section (i).timeMarker.uniqueId, lastId);
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::RemoveSection });

    // Without a video no section is under the play head.
    area().transport->videoDuration = 0.0;
    commands.toggleBrandMelody();
    commands.reshuffleSection();
    commands.removeSection();
    // Gives a pop-up that was merely posted the chance to open, so the null check below means
    // something.
    DialogTestSupport::flushMessages();
    EXPECT_EQ (page.callOutBox, nullptr);
    EXPECT_TRUE (newEntries().empty());
}

TEST_F (EditingCommandsTest, VolumeCommandsOpenTheCardOfTheirTrackAndAnyCommandClosesTheOpenCard)
{
    struct Case
    {
        int track;
        const char* title;
    };

    // Tracks 0 and 7 share one title, while track 1 has its own.
    for (const auto& c : { Case{ 0, "Sound Track Volume" }, Case{ 7, "Sound Track Volume" }, Case{ 1, "Original Audio Volume" } })
    {
        SCOPED_TRACE (c.track);
        commands.openVolume (c.track);
        EXPECT_EQ (openVolumeCardTitle(), c.title);

        commands.closePopUp();
        EXPECT_TRUE (waitUntilClosed());
    }

    // With no card open there is nothing to close.
    commands.closePopUp();
    EXPECT_EQ (page.callOutBox, nullptr);
}

TEST_F (EditingCommandsTest, StopPutsTheVideoAndTheMusicBackAtTheStart)
{
    // Starts 12 s in, so the zeros expected below are not just the initial state.
    seek (12.0);
    area().onTimelineChanged (12.0f);
    play();

    commands.stop();

    expectStopped();
    EXPECT_EQ (surface.position, 0.0);
    EXPECT_EQ (project.kernel.getPosition (Slot::score), 0);
}
