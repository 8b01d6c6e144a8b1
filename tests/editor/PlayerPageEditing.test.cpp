/*
 * Checks the page's editing operations and keyboard commands against the project, the composed
 * score, the playback and the history. Most cases call the page's handlers directly or press keys,
 * then compare the sections with the parts composed for them. The shared project has five sections
 * over 30 seconds, at half a second a beat and four beats a bar, so a bar lasts two seconds.
 * newEntries returns only what was recorded since its last call, which makes the order of those
 * calls part of each test.
 */
#include "EditedPageTest.h"

namespace
{
using Slot = AudioKernel::Slot;
using Type = ScorePartType;

using PlayerPageEditingTest = EditedPageTest;
} // namespace

TEST_F (PlayerPageEditingTest, EachEditStopsPlaybackRecomposesAndAppendsOneEntry)
{
    // One edit with its expected history event, its change in the number of sections and a further
    // check of its own.
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        HistoryEvent event;
        int sectionsAdded;
        std::function<void()> check;
    };

    // The cases run in this order on one project, so each starts from the sections the earlier
    // ones left behind.
    const Case cases[] = {
        { "move", [this]
            {
                // The marker is changed first, and the page is then told about it: true stands for
                // a moved section, false for a changed length.
                project.section (1).timeMarker.scoreTime = ScoreTime (5, 0);
                page.sectionTimeHasChanged (true); },
            HistoryEvent::MoveSection,
            0,
            [this]
            { EXPECT_EQ (partOf (project.section (1))->timeMarker.scoreTime, ScoreTime (5, 0)); } },
        { "resize", [this]
            {
                project.section (2).timeMarker.scoreTime = ScoreTime (9, 2);
                page.sectionTimeHasChanged (false); },
            HistoryEvent::ChangeSectionLength,
            0,
            [this]
            { EXPECT_EQ (partOf (project.section (2))->timeMarker.scoreTime, ScoreTime (9, 2)); } },
        { "retype", [this]
            { page.onScorePartTypeChanged (Type::Silence, &project.section (3)); },
            HistoryEvent::ChangeSectionType,
            0,
            [this]
            { EXPECT_EQ (partOf (project.section (3))->timeMarker.type, Type::Silence); } },
        { "reshuffle", [this]
            { page.onReshuffle (&project.section (0)); },
            HistoryEvent::Reshuffle,
            0,
            [] {} },
        { "brand melody", [this]
            { page.onUseTheme (true, &project.section (0)); },
            HistoryEvent::ChangeUseTheme,
            0,
            [this]
            { EXPECT_TRUE (partOf (project.section (0))->timeMarker.usesTheme); } },
        { "add", [this]
            {
                // Two seconds is bar 1, inside the first section, so the added section becomes
                // number 1.
                seek (2.0);
                page.onAddSectionMenuAction(); },
            HistoryEvent::AddSection,
            1,
            [this]
            { EXPECT_NE (partOf (project.section (1)), nullptr) << "the new section is composed"; } },
        { "add with no room", [this]
            {
                // The last section holds two beats: half of it leaves less than two behind the cut.
                project.section (sectionCount() - 1).timeMarker.scoreTime = ScoreTime (14, 2);
                // Bar 14 beat 2 is beat 58, or 29 seconds, so 29.5 falls in the middle of the last
                // second. The entry is still expected, but no new section.
                seek (29.5);
                page.onAddSectionMenuAction(); },
            HistoryEvent::AddSection,
            0,
            [] {} },
        { "remove", [this]
            { page.wantsToEraseSection (&view (1), false); },
            HistoryEvent::RemoveSection,
            -1,
            [this]
            { EXPECT_EQ (project.song().scoreController->score->parts.size(), sectionCount()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        play();
        // Kept as a signed int because sectionsAdded can be -1.
        const auto sections = (int) sectionCount();

        c.edit();

        // rfind from position 0 matches only at the start of the name, so this leaves out both
        // cases whose names begin with "add".
        if (std::string (c.name).rfind ("add", 0) != 0)
            expectStopped(); // adding pauses through the transport, as "+" does
        EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ c.event });
        EXPECT_EQ ((int) sectionCount(), sections + c.sectionsAdded);
        // The strip must show one view for each section after the edit.
        EXPECT_EQ (timeline().scoreView->sectionViewManager.views.size(), sectionCount());
        EXPECT_EQ (project.controller.history.back().projectData.sections.list.size(), sectionCount()) << "the entry holds the edit";
        c.check();
        // Ends any playback left over, so the next case starts from a stopped page.
        area().onStop();
    }
}

TEST_F (PlayerPageEditingTest, EditsThatChangeNothingRecordNothing)
{
    play();
    // Passes the value the section already has, as the next line does with the type.
    page.onUseTheme (project.section (2).timeMarker.usesTheme, &project.section (2));
    page.onScorePartTypeChanged (project.section (2).timeMarker.type, &project.section (2));

    EXPECT_TRUE (newEntries().empty());
    EXPECT_TRUE (project.kernel.isPlaying (Slot::score)) << "not even stopped";
}

TEST_F (PlayerPageEditingTest, AnEditedSectionIsWhereThePlayHeadGoes)
{
    project.section (2).timeMarker.scoreTime = ScoreTime (8, 2);
    page.sectionTimeHasChanged (true);

    // Reshuffling an edited section sends the play head to that section's start, here bar 8 beat
    // 2.
    page.onReshuffle (&project.section (2));
    DialogTestSupport::flushMessages();

    // (8 x 4 + 2) beats of half a second.
    EXPECT_EQ (surface.position, 17.0);
    // The kernel counts in samples: 17 seconds at 44100 a second.
    EXPECT_EQ (project.kernel.getPosition (Slot::score), 17 * 44100);
}

TEST_F (PlayerPageEditingTest, KeysRetypeAndStepOnTheSectionUnderThePlayHead)
{
    seek (28.0); // the Sonic Logo section, from bar 14
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (project.section (4).timeMarker.type, Type::Silence);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (project.section (4).timeMarker.type, Type::Start);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (project.section (4).timeMarker.type, Type::Silence);
    // Each key press is an edit of its own, with no merging of repeated ones.
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent> (3, HistoryEvent::ChangeSectionType));

    EXPECT_FALSE (press (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (project.section (4).timeMarker.type, Type::Silence);

    // A step is one second and is limited to the video: 0.4 - 1 becomes 0, and below 29.4 + 1
    // becomes 30.
    seek (0.4);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (surface.position, 0.0);
    seek (29.4);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (surface.position, 30.0);
    EXPECT_FALSE (surface.playing) << "stepping while stopped does not start playback";

    // Without a video there is no section under the play head: the keys are taken, nothing happens.
    area().transport->videoDuration = 0.0;
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (page.callOutBox, nullptr);
    // Nothing has been read from the history since the three type changes, so this also covers the
    // shifted key and both steps.
    EXPECT_TRUE (newEntries().empty());
}

TEST_F (PlayerPageEditingTest, ABurstOfStepsWhilePlayingStopsOnceAndResumesOnceAfterTheLast)
{
    seek (20.0);
    play();
    std::vector<std::string> playing;
    // Counts each start of playback and marks the transport as playing, as a real surface would on
    // starting.
    surface.onPlaybackStarted = [&playing, this]
    { playing.push_back ("started"); area().transport->isPlaying = true; };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::leftKey)));
        area().timerCallback(); // the next frame moves the play head to the music's new place
    }

    expectStopped();
    // Three steps of one second take the play head from 20 to 17.
    EXPECT_EQ (surface.position, 17.0);
    // Playback resumes only once the message loop has run for a while, which is why it was still
    // stopped just above.
    ASSERT_TRUE (GuiTestSupport::runUntil ([&playing]
        { return !playing.empty(); }));
    EXPECT_EQ (playing.size(), 1u);
}

TEST_F (PlayerPageEditingTest, TheOnlySectionIsNeverRemoved)
{
    while (sectionCount() > 1)
        page.wantsToEraseSection (&view (0), false);

    // Throws away the entries made by the removals above, so the last check sees only the refused
    // ones.
    newEntries();
    seek (1.0);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (page.callOutBox, nullptr) << "not even asked";
    // Without the card the removal takes the direct route, which must keep the last section as
    // well.
    page.wantsToEraseSection (&view (0), false);

    EXPECT_EQ (sectionCount(), 1u);
    EXPECT_TRUE (newEntries().empty());
}
