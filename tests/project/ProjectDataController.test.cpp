/*
 * Tests how the controller keeps an edit history beside a list of snapshots, reports unsaved
 * changes, splits and removes sections, and puts its history entries into words. The tests set
 * projectData and the public fields by hand, call the controller and read its state back. An entry
 * holds the document as it stood at pushHistory, so the document is edited first and pushed
 * afterwards. The section tests also need tempo and duration, which place a time in seconds among
 * sections that are measured in beats.
 */
#include "FakePackageLookup.h"
#include "project/ProjectDataController.h"
#include "project/UniqueIdCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace
{
class RecordingDelegate : public ProjectDataControllerDelegate
{
public:
    void didChangeNeedsSave (bool needsSave) override { calls.push_back (needsSave); }
    std::vector<bool> calls;
};

/** Entries are told apart by the package id their document holds. */
int32_t loadedMark (const ProjectDataController& controller)
{
    return controller.projectData.packageId;
}

std::unique_ptr<SectionSettings> sectionAtBeat (int32_t beats, ScorePartType type = ScorePartType::Start)
{
    auto section = std::make_unique<SectionSettings>();
    section->timeMarker.type = type;
    section->timeMarker.scoreTime = ScoreTime::fromWholeBeats (beats);
    return section;
}

void setSections (ProjectDataController& controller, std::initializer_list<int32_t> starts)
{
    // A new project already has sections of its own, so they must go before the wanted starts are
    // added.
    controller.projectData.sections.list.clear();
    for (auto start : starts)
        controller.projectData.sections.add (sectionAtBeat (start));
}

std::vector<double> startsOf (const ProjectDataController& controller)
{
    std::vector<double> starts;
    for (const auto& section : controller.projectData.sections.list)
        starts.push_back (section->timeMarker.scoreTime.inBeats());
    return starts;
}
} // namespace

TEST (ProjectDataController, historyStateMachineFollowsItsTableOfSteps)
{
    enum class Step
    {
        Push,
        Undo,
        Redo,
        Snapshot,
        RestoreFirstSnapshot,
        RestoreEntryAtOne,
        RestoreFirstSnapshotFromCombinedList
    };

    struct Expect
    {
        Step step;
        bool accepted;
        // h is the expected historyIndex and n the expected history.size(). h counts the entries
        // up to the one in use, so that entry is history[h - 1]; with h 4 and n 5 one entry is
        // left to redo.
        uint32_t h, n;
        int32_t loaded;
        bool needsSave;
        size_t snapshots;
    };

    // The document carries its edit number as its package id, so every load shows which entry came back.
    const Expect steps[] = {
        { Step::Undo, false, 0, 0, 0, false, 0 },
        { Step::Push, true, 1, 1, 1, false, 0 },
        { Step::Undo, false, 1, 1, 1, false, 0 },
        { Step::Push, true, 2, 2, 2, true, 0 },
        { Step::Push, true, 3, 3, 3, true, 0 },
        { Step::Push, true, 4, 4, 4, true, 0 },
        { Step::Push, true, 5, 5, 5, true, 0 },
        { Step::Redo, false, 5, 5, 5, true, 0 },
        { Step::Undo, true, 4, 5, 4, true, 0 },
        { Step::Undo, true, 3, 5, 3, true, 0 },
        { Step::Push, true, 4, 4, 6, true, 0 }, // the redo tail (4, 5) is dropped
        { Step::Undo, true, 3, 4, 3, true, 0 },
        { Step::Snapshot, true, 3, 4, 3, true, 1 }, // a copy of entry h - 1
        { Step::Undo, true, 3, 4, 3, true, 1 },     // after a snapshot: reload h - 1 without stepping
        { Step::Undo, true, 2, 4, 2, true, 1 },
        { Step::Redo, true, 3, 4, 3, true, 1 },
        { Step::RestoreFirstSnapshot, true, 3, 4, 3, true, 1 },
        { Step::Redo, true, 3, 4, 3, true, 1 }, // reloads entry 2 without stepping
        { Step::Redo, true, 4, 4, 6, true, 1 },
        { Step::RestoreEntryAtOne, true, 2, 4, 2, true, 1 },
        { Step::RestoreFirstSnapshotFromCombinedList, true, 2, 4, 3, true, 1 },
        { Step::Undo, true, 2, 4, 2, true, 1 },
    };

    FakePackageLookup assets;
    ProjectDataController controller (assets);
    RecordingDelegate delegate;
    controller.delegate = &delegate;

    int32_t edits = 0;
    // The rows share one controller, so none can be moved or removed alone. After five pushes and
    // two undos h is 3; pushing edit 6 then leaves the marks 1, 2, 3, 6, which is why a later redo
    // to h 4 loads 6.
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& s = steps[i];
        bool accepted = true;

        switch (s.step)
        {
            case Step::Push:
                // The entry takes its mark from the document, so it must be set before the push.
                // The counter ignores undos, which keeps marks unique.
                controller.projectData.packageId = ++edits;
                controller.pushHistory (HistoryEvent::MoveSection);
                break;
            case Step::Undo:
                // From the first entry it is refused. While a snapshot is the current action, the
                // first call only returns to history[h - 1]: h stays 3 with mark 3 loaded, and the
                // next call steps to 2.
                accepted = controller.undo();
                break;
            case Step::Redo:
                accepted = controller.redo();
                break;
            case Step::Snapshot:
                controller.projectData.packageId = 99; // not what the snapshot copies
                controller.takeSnapshot ("  Draft \n", juce::Colour (0xffc644a3));
                // The shared checks below read the live document, so the mark of the new current
                // action is put there. It has to be 3, from history[2], and not the 99 set above.
                controller.projectData.packageId = controller.currentAction->projectData.packageId;
                break;
            case Step::RestoreFirstSnapshot:
                controller.restoreSnapshot (controller.snapshots.front());
                break;
            case Step::RestoreEntryAtOne:
                // Moves h to the entry's index plus one, here 2, and keeps the entries behind it
                // for redo, so n stays 4.
                controller.restoreEntry (controller.history[1]);
                break;
            case Step::RestoreFirstSnapshotFromCombinedList:
                // restoreEntry must tell a snapshot from a history entry: h stays 2 although mark
                // 3 is loaded.
                controller.restoreEntry (controller.snapshots.front());
                break;
        }

        EXPECT_EQ (accepted, s.accepted) << "step " << i;
        EXPECT_EQ (controller.historyIndex, s.h) << "step " << i;
        EXPECT_EQ (controller.history.size(), s.n) << "step " << i;
        EXPECT_EQ (loadedMark (controller), s.loaded) << "step " << i;
        EXPECT_EQ (controller.needsSave, s.needsSave) << "step " << i;
        EXPECT_EQ (controller.snapshots.size(), s.snapshots) << "step " << i;
    }

    EXPECT_EQ (delegate.calls, (std::vector<bool> { true })); // only the change is reported
    const auto& snapshot = controller.snapshots.front();
    // White space around the given name is cut off.
    EXPECT_EQ (snapshot.name, "Draft");
    EXPECT_EQ (snapshot.colour, juce::Colour (0xffc644a3));
    EXPECT_TRUE (snapshot.isSnapshot);
    EXPECT_EQ (snapshot.event, HistoryEvent::MoveSection);
}

TEST (ProjectDataController, needsSaveFollowsPushesSnapshotsAndClearing)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    RecordingDelegate delegate;
    controller.delegate = &delegate;

    // With an empty history there is no entry to copy or load, so both calls throw.
    EXPECT_THROW (controller.takeSnapshot ("x", {}), std::out_of_range);
    EXPECT_THROW (controller.loadHistoryIndex(), std::out_of_range);

    controller.pushHistory (HistoryEvent::NewProject);
    // The first entry is the state the project begins with, so it doesn't count as a change.
    EXPECT_TRUE (delegate.calls.empty());
    controller.pushHistory (HistoryEvent::AddSection);
    controller.pushHistory (HistoryEvent::AddSection);
    EXPECT_EQ (delegate.calls, (std::vector<bool> { true }));

    controller.clearHistory();
    EXPECT_EQ (controller.historyIndex, 0u);
    EXPECT_EQ (controller.currentAction, nullptr);
    EXPECT_EQ (delegate.calls, (std::vector<bool> { true, false }));

    controller.pushHistory (HistoryEvent::LoadProject);
    // The push after clearing is silent again, so the snapshot alone makes the project unsaved.
    controller.takeSnapshot ("A", {});
    EXPECT_EQ (delegate.calls, (std::vector<bool> { true, false, true }));
    EXPECT_EQ (controller.currentAction, &controller.snapshots.back());
}

TEST (ProjectDataController, restoringAnEntrySelectsItsPackageAndKeepsTheGainObjects)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    // The address is kept across the undo, and a reader holding it has to see the restored gain.
    // Loading an entry must therefore write into the existing object and not put another in its
    // place.
    auto* renderedGain = &controller.projectData.scoreTrackSettings.gain;

    controller.projectData.packageId = 8;
    controller.projectData.scoreTrackSettings.gain = -9.0f;
    controller.pushHistory (HistoryEvent::SelectAudioTrack);
    controller.projectData.packageId = 7;
    controller.projectData.scoreTrackSettings.gain = -1.0f;
    controller.pushHistory (HistoryEvent::VolumeChange);

    ASSERT_TRUE (controller.undo());
    EXPECT_EQ (assets.current, assets.beta());
    EXPECT_EQ (renderedGain, &controller.projectData.scoreTrackSettings.gain);
    EXPECT_EQ (renderedGain->load(), -9.0f);
}

TEST (ProjectDataController, historyAndSnapshotsAreListedByTime)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    controller.pushHistory (HistoryEvent::NewProject);
    controller.pushHistory (HistoryEvent::AddSection);
    controller.takeSnapshot ("S", {});
    // Entries made this quickly could share a time, so the times are set by hand. Listing the
    // history first and the snapshots after it would give 100, 300, 200 and fail.
    controller.history[0].timestamp = 100;
    controller.history[1].timestamp = 300;
    controller.snapshots[0].timestamp = 200;

    std::vector<int64_t> times;
    for (const auto* action : controller.getHistoryAndSnapshots())
        times.push_back (action->timestamp);

    EXPECT_EQ (times, (std::vector<int64_t> { 100, 200, 300 }));
}

TEST (ProjectDataController, addNewSectionAtTimeSplitsTheSectionUnderTheTime)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int32_t> starts;
        // Seconds become beats as seconds * tempo / 60. In the first row 10 s is beat 20, inside 0
        // to 32, and the cut goes to the middle, 16, not to 20. In the third the video ends at
        // beat 60, so the section from 40 is cut at 50.
        double tempo, duration, seconds;
        std::vector<double> expected;
    };

    const Case cases[] = {
        { "halfway into the first of two sections", { 0, 32 }, 120, 60, 10, { 0, 16, 32 } },
        { "no room behind the cut", { 0, 1 }, 120, 60, 0.2, { 0, 1 } },
        { "the last section ends with the video", { 0, 40 }, 120, 30, 25, { 0, 40, 50 } },
        { "before the first section", { 4, 40 }, 120, 30, 1, { 4, 40 } },
        { "tempo not known yet", { 0, 32 }, 0, 60, 10, { 0, 32 } },
        { "exactly two beats remain", { 0, 4 }, 60, 60, 0, { 0, 2, 4 } },
        { "an odd length rounds the half up", { 0, 5 }, 60, 60, 0, { 0, 3, 5 } },
    };

    for (const auto& c : cases)
    {
        FakePackageLookup assets;
        ProjectDataController controller (assets);
        setSections (controller, c.starts);
        controller.tempo = c.tempo;
        controller.duration = c.duration;

        // The call leaves the list alone when tempo is 0, when the time lies before the first
        // section (beat 2 against 4) and when the section is one beat long. A length of 5 is cut
        // at 2.5, rounded to 3, which leaves two beats.
        controller.addNewSectionAtTime (c.seconds);
        EXPECT_EQ (startsOf (controller), c.expected) << c.what;

        if (c.expected.size() > c.starts.size())
        {
            const auto* added = controller.projectData.sections.get (1);
            // The new section comes right after the one that was cut. Only the row ending at 50
            // cuts the second section.
            if (c.expected.back() == 50)
                added = controller.projectData.sections.get (2);

            EXPECT_EQ (added->timeMarker.type, ScorePartType::BuildUp) << c.what;
            EXPECT_FALSE (added->timeMarker.usesTheme) << c.what;
        }
    }
}

TEST (ProjectDataController, addedSectionSplitsAtTheRightBarAndBeat)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    setSections (controller, { 0, 32 });
    controller.tempo = 120;
    // Read right before the call, because the new marker must get exactly this value; taking an id
    // in between would shift it.
    const auto nextId = uniqueIdCounter;

    controller.addNewSectionAtTime (10);

    const auto& added = controller.projectData.sections.get (1)->timeMarker;
    EXPECT_EQ (added.scoreTime, ScoreTime (4, 0));
    EXPECT_EQ (added.uniqueId, nextId);
}

TEST (ProjectDataController, noSectionIsAddedBeyondWhatAFileMayHold)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    auto& list = controller.projectData.sections.list;
    list.clear();
    for (size_t i = 0; i + 1 < ProjectData::maxSections; ++i)
        list.push_back (sectionAtBeat ((int32_t) i * 2));
    list.push_back (sectionAtBeat ((int32_t) ProjectData::maxSections * 2, ScorePartType::SonicLogo));
    controller.tempo = 120;
    controller.duration = 3600.0 * 10;
    // In beats. At tempo 120 a beat takes half a second, so lastStart * 0.5 + 60 is one minute, or
    // 120 beats, into the last section.
    const auto lastStart = (double) ProjectData::maxSections * 2;

    // The last section holds hours: room for many more, but the document is full.
    controller.addNewSectionAtTime (lastStart * 0.5 + 60.0);
    EXPECT_EQ (list.size(), ProjectData::maxSections);

    // Frees one place without moving the last section. Repeating the same call then shows that
    // only the number of sections had stopped it.
    list.erase (list.begin() + 1);
    controller.addNewSectionAtTime (lastStart * 0.5 + 60.0);
    EXPECT_EQ (list.size(), ProjectData::maxSections);
    EXPECT_EQ (list.back()->timeMarker.type, ScorePartType::BuildUp) << "split off the last section";
}

TEST (ProjectDataController, removeSectionAtIndexRestartsTheScoreAtZero)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    controller.projectData.sections.list.clear();
    controller.projectData.sections.add (sectionAtBeat (0, ScorePartType::Start));
    controller.projectData.sections.add (sectionAtBeat (32, ScorePartType::BuildUp));

    EXPECT_FALSE (controller.removeSectionAtIndex (-1));
    EXPECT_FALSE (controller.removeSectionAtIndex (2));
    EXPECT_EQ (controller.projectData.sections.list.size(), 2u);

    EXPECT_TRUE (controller.removeSectionAtIndex (0));
    ASSERT_EQ (controller.projectData.sections.list.size(), 1u);
    EXPECT_EQ (controller.projectData.sections.get (0)->timeMarker.type, ScorePartType::BuildUp);
    // The remaining section moves from beat 32 to 0, whatever its type.
    EXPECT_EQ (controller.projectData.sections.get (0)->timeMarker.scoreTime, ScoreTime());

    EXPECT_TRUE (controller.removeSectionAtIndex (0));
    EXPECT_TRUE (controller.projectData.sections.list.empty());
}

TEST (ProjectDataController, entryTextNamesTheEditThePackageOrTheVideo)
{
    // The text shows local time, so the zone is fixed to get 14:05 on any machine. tzset makes the
    // C library take up the new value, which stays in force for the rest of the process.
    setenv ("TZ", "UTC", 1);
    tzset();

    FakePackageLookup assets;
    juce::TemporaryFile video (".mp4");
    // TemporaryFile only picks a name. The file must exist, because an existing video is shown by
    // its file name and a missing one by its full address.
    ASSERT_TRUE (video.getFile().create());

    struct Case
    {
        HistoryEvent event;
        juce::String name;
        int32_t packageId;
        juce::URL videoUrl;
        bool withTime;
        juce::String expected;
    };

    const Case cases[] = {
        { HistoryEvent::MoveSection, {}, 0, {}, true, "03/02/25 14:05 - Move section" },
        { HistoryEvent::MoveSection, {}, 0, {}, false, "Move section" },
        { HistoryEvent::SelectVideo, {}, 0, {}, false, "Select video : No video" },
        { HistoryEvent::SelectVideo, {}, 0, juce::URL (video.getFile()), false, "Select video : " + video.getFile().getFileName() },
        { HistoryEvent::SelectVideo, {}, 0, juce::URL ("file:///no/such/video.mp4"), false, "Select video : file:///no/such/video.mp4" },
        { HistoryEvent::SelectAudioTrack, {}, 8, {}, false, "Select audio track : Beta" },
        { HistoryEvent::SelectAudioTrack, {}, 55, {}, false, "Select audio track : " },
        { HistoryEvent::SelectVideo, "Draft", 0, {}, false, "Draft" },
        { HistoryEvent::None, {}, 0, {}, false, "" },
    };

    for (const auto& c : cases)
    {
        HistoryAction action;
        action.event = c.event;
        action.name = c.name;
        action.projectData.packageId = c.packageId;
        action.projectData.videoUrl = c.videoUrl;
        // Months count from 0 here, so 1 is February and the text reads 03/02/25, day first. The
        // final false marks the numbers as UTC.
        action.timestamp = juce::Time (2025, 1, 3, 14, 5, 0, 0, false).toMilliseconds();

        EXPECT_EQ (action.getText (&assets, c.withTime), c.expected);
    }
}
