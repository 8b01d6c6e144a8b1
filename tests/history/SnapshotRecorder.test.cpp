/*
 * Checks what a closing snapshot dialog adds to the controller. connect takes a dialog and returns
 * the function that stores, which the fixture hands to onDestroyed; names and colours reported
 * while the dialog lives reach the controller only when that function runs. The project data is
 * copied from the entry the undo list stands on, not from the live project or a restored snapshot.
 * Nothing is stored when the history is empty or the recorder is already gone.
 */
#include "history/SnapshotRecorder.h"
#include "HistoryFixture.h"
#include "history/SnapshotPopUp.h"
#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

namespace
{
class SnapshotRecorderTest : public GuiTestSupport::GuiTest, protected HistoryFixture
{
protected:
    /** Opens a dialog, lets the user act on it, then closes it as its box would. */
    void takeSnapshot (const std::function<void (SnapshotPopUp&)>& act = {})
    {
        auto dialog = std::make_unique<SnapshotPopUp>();
        dialog->onDestroyed = recorder->connect (*dialog);
        if (act)
            act (*dialog);
        // Destruction runs onDestroyed, so the snapshot is already stored when takeSnapshot
        // returns and tests can check it at once.
        dialog.reset();
    }

    // Held by pointer so that a test can destroy the recorder while a dialog connected to it still
    // lives.
    std::unique_ptr<SnapshotRecorder> recorder = std::make_unique<SnapshotRecorder> (controller);
};
} // namespace

TEST_F (SnapshotRecorderTest, anUntouchedDialogStoresAnUnnamedRedSnapshotOfTheEntryTheHistoryStandsOn)
{
    push ("a.mp4");
    push ("b.mp4");
    markSaved();
    // Makes the live project differ from the newest history entry, so the checks below can tell
    // which was copied: b.mp4 comes from the history, live-edit.mp4 would come from the project.
    controller.setVideoUrl (videoUrl ("live-edit.mp4"));
    const auto before = juce::Time::currentTimeMillis();

    takeSnapshot();

    ASSERT_EQ (controller.snapshots.size(), 1u);
    const auto& snapshot = controller.snapshots[0];
    EXPECT_EQ (snapshot.name, "");
    EXPECT_EQ (snapshot.colour, ColorProperties::red);
    EXPECT_TRUE (snapshot.isSnapshot);
    EXPECT_EQ (snapshot.event, HistoryEvent::SelectVideo);
    EXPECT_EQ (videoOf (snapshot.projectData), "b.mp4");
    EXPECT_GE (snapshot.timestamp, before);
    // Compares addresses: snapshot is a reference into the controller's own container, so
    // currentAction has to point at the stored element and not at a copy.
    EXPECT_EQ (controller.currentAction, &snapshot);
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (delegate.calls, std::vector<bool>{ true });
    EXPECT_EQ (controller.historyIndex, 2u);
    EXPECT_EQ (controller.history.size(), 2u);
    EXPECT_EQ (currentVideo(), "live-edit.mp4") << "the live project is left alone";
}

TEST_F (SnapshotRecorderTest, theLastReportedNameIsStoredTrimmedWithTheLastColour)
{
    push ("a.mp4");

    struct Case
    {
        std::vector<juce::String> names;
        std::vector<juce::Colour> colours;
        juce::String storedName;
        juce::Colour storedColour;
    };

    // Every value is reported in order and the last one wins, even an empty one: "Drop" followed
    // by "" stores no name. With no colour reported, red stays.
    const Case cases[] = {
        { { "   " }, {}, "", ColorProperties::red },
        { { "I", "In", "  Intro\t" }, { ColorProperties::electricBlue }, "Intro", ColorProperties::electricBlue },
        { { "Drop", "" }, { ColorProperties::electricBlue, ColorProperties::yellow }, "", ColorProperties::yellow },
    };

    for (const auto& c : cases)
    {
        takeSnapshot ([&c] (SnapshotPopUp& dialog)
            {
            for (const auto& name : c.names)
                dialog.onNameChange (name);
            for (const auto& colour : c.colours)
                dialog.onColourChange (colour); });

        EXPECT_EQ (controller.snapshots.back().name, c.storedName);
        EXPECT_EQ (controller.snapshots.back().colour, c.storedColour);
    }

    EXPECT_EQ (controller.snapshots.size(), 3u) << "one snapshot per dialog";
}

TEST_F (SnapshotRecorderTest, needsSaveIsReportedOnlyWhenItChanges)
{
    push ("a.mp4");
    markSaved();

    takeSnapshot();
    takeSnapshot();

    // The first store turns needsSave on and reports it; the second finds it already on, so two
    // snapshots give one call.
    EXPECT_EQ (delegate.calls, std::vector<bool>{ true });
    EXPECT_EQ (controller.snapshots.size(), 2u);
}

TEST_F (SnapshotRecorderTest, copiesTheEntryTheUndoWentBackToAndNotARestoredSnapshot)
{
    push ("a.mp4");
    push ("b.mp4");
    ASSERT_TRUE (controller.undo());

    takeSnapshot();
    EXPECT_EQ (videoOf (controller.snapshots.back().projectData), "a.mp4");

    push ("c.mp4");
    // Brings a.mp4 back into the live project without moving the undo list, which still stands on
    // the c.mp4 just pushed.
    controller.restoreSnapshot (controller.snapshots[0]);
    ASSERT_EQ (currentVideo(), "a.mp4");

    takeSnapshot();
    EXPECT_EQ (videoOf (controller.snapshots.back().projectData), "c.mp4") << "the undo list stands on c";
}

TEST_F (SnapshotRecorderTest, withAnEmptyHistoryNothingIsStoredAndNothingEscapes)
{
    EXPECT_NO_THROW (takeSnapshot ([] (SnapshotPopUp& dialog)
        { dialog.onNameChange ("Nothing to copy"); }));

    EXPECT_TRUE (controller.snapshots.empty());
    EXPECT_EQ (controller.currentAction, nullptr);
    EXPECT_FALSE (controller.needsSave);
    EXPECT_TRUE (delegate.calls.empty());
    // The function connect returns gives no result, so the refusal can only be seen by calling
    // store directly.
    EXPECT_FALSE (SnapshotRecorder::store (controller, "x", {}));
}

TEST_F (SnapshotRecorderTest, aDialogDestroyedAfterTheRecorderStoresNothing)
{
    push ("a.mp4");
    auto dialog = std::make_unique<SnapshotPopUp>();
    dialog->onDestroyed = recorder->connect (*dialog);
    dialog->onNameChange ("Late");

    // The order matters: the dialog still holds the function from connect and runs it after the
    // recorder has gone. The history has an entry, so an empty history is not what prevents the
    // store.
    recorder.reset();
    dialog.reset();

    EXPECT_TRUE (controller.snapshots.empty());
}

TEST_F (SnapshotRecorderTest, theCellsOutliveTheDialogUntilTheStoreHasRun)
{
    push ("a.mp4");
    std::function<void()> store;
    {
        SnapshotPopUp dialog;
        // Kept outside the block instead of in onDestroyed, so the dialog's end stores nothing by
        // itself. The name and colour must then live on with this function, not with the dialog.
        store = recorder->connect (dialog);
        dialog.onNameChange ("Kept");
        dialog.onColourChange (ColorProperties::pink);
    }

    store();

    ASSERT_EQ (controller.snapshots.size(), 1u);
    EXPECT_EQ (controller.snapshots[0].name, "Kept");
    EXPECT_EQ (controller.snapshots[0].colour, ColorProperties::pink);
}
