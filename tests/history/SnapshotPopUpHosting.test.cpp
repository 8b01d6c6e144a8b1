/*
 * Shows the snapshot dialog in a call-out box and checks what is stored when it goes away.
 * SnapshotRecorder::connect is given the dialog and returns a function, which the box's dismissal
 * callback runs; that call adds the snapshot to the fixture's controller. No way of closing is
 * special, and nothing is stored while the dialog is still open. Since closing finishes on the
 * message loop, the tests wait for the dismissal before they read the snapshots.
 */
#include "CallOutHost.h"
#include "HistoryFixture.h"
#include "history/HistoryPopUp.h"
#include "history/SnapshotPopUp.h"
#include "history/SnapshotRecorder.h"
#include "ui/ColorProperties.h"

using namespace DialogTestSupport;

namespace
{
/** The snapshot dialog shown as the editing page shows it: at its snapshot button, 300 × 150,
    storing through the page's recorder when it is destroyed.
*/
class SnapshotPopUpHostingTest : public DialogTest, protected HistoryFixture
{
protected:
    // Gives the controller a current action before any snapshot is taken.
    SnapshotPopUpHostingTest() { push ("a.mp4"); }
    // Closes the box while the counter and the recorder that its callback uses still exist.
    ~SnapshotPopUpHostingTest() override { host.closeAndRelease(); }

    SnapshotPopUp& openDialog()
    {
        auto dialog = std::make_unique<SnapshotPopUp>();
        auto* shown = dialog.get();
        // Must come before the dialog is moved into the host, as the unique_ptr is empty
        // afterwards. The callback keeps its own copy of the returned function.
        auto store = recorder.connect (*dialog);
        host.present (std::move (dialog), host.snapshotButton, 150, [this, store]
            {
            ++dismissals;
            store(); });
        flushMessages();
        return *shown;
    }

    // Waits for both signs, the callback and the box being gone. A test that opens several dialogs
    // must reset dismissals first, or the count of an earlier one would satisfy the first half.
    bool waitUntilClosed()
    {
        return GuiTestSupport::runUntil ([this]
            { return dismissals > 0 && host.getOpenBox() == nullptr; });
    }

    static juce::TextEditor& nameField (SnapshotPopUp& dialog) { return *findChild<juce::TextEditor> (dialog); }
    static StatusRadioButton& statusChoice (SnapshotPopUp& dialog) { return *findChild<StatusRadioButton> (dialog); }

    static void type (SnapshotPopUp& dialog, const juce::String& text)
    {
        nameField (dialog).insertTextAtCaret (text);
        flushMessages();
    }

    SnapshotRecorder recorder{ controller };
    CallOutHost host;
    int dismissals = 0;
};
} // namespace

TEST_F (SnapshotPopUpHostingTest, everyWayOfClosingStoresOneSnapshotWithWhatWasTyped)
{
    struct Case
    {
        // The label of the case in the failure trace, not the name that is typed.
        const char* name;
        std::function<void (SnapshotPopUp&, juce::CallOutBox&)> close;
    };

    const Case cases[] = {
        { "click outside", [] (SnapshotPopUp&, juce::CallOutBox& box)
            { box.inputAttemptWhenModal(); } },
        { "OK", [] (SnapshotPopUp& dialog, juce::CallOutBox&)
            { click (*findButton (dialog, "OK")); } },
        { "Return in the name field", [] (SnapshotPopUp& dialog, juce::CallOutBox&)
            { nameField (dialog).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "another pop-up of the page", [this] (SnapshotPopUp&, juce::CallOutBox&)
            { host.closeOpenBox(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dismissals = 0;
        // The cases share one controller and its snapshots pile up, so each case compares with the
        // count before it.
        const auto stored = controller.snapshots.size();

        auto& dialog = openDialog();
        EXPECT_TRUE (nameField (dialog).hasKeyboardFocus (false)) << "the name can be typed at once";
        type (dialog, "  Intro ");
        c.close (dialog, *host.getOpenBox());

        ASSERT_TRUE (waitUntilClosed());
        EXPECT_EQ (dismissals, 1);
        ASSERT_EQ (controller.snapshots.size(), stored + 1);
        // The blanks typed around the name are trimmed, while the status stays at the red it
        // starts with.
        EXPECT_EQ (controller.snapshots.back().name, "Intro");
        EXPECT_EQ (controller.snapshots.back().colour, ColorProperties::red);
    }
}

TEST_F (SnapshotPopUpHostingTest, closingUntouchedStoresAnUnnamedRedSnapshotAndMarksTheProject)
{
    markSaved();
    openDialog();
    host.getOpenBox()->inputAttemptWhenModal();
    ASSERT_TRUE (waitUntilClosed());

    ASSERT_EQ (controller.snapshots.size(), 1u);
    EXPECT_EQ (controller.snapshots[0].name, "");
    EXPECT_EQ (controller.snapshots[0].colour, ColorProperties::red);
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    // markSaved cleared the earlier reports, so the single true comes from storing the snapshot.
    EXPECT_EQ (delegate.calls, std::vector<bool>{ true });
}

// The press and each move of the drag choose again, so the colour under the last position, x = 90,
// is the one stored.
TEST_F (SnapshotPopUpHostingTest, theColourDraggedToLastIsStored)
{
    auto& dialog = openDialog();
    auto& choice = statusChoice (dialog);
    choice.mouseDown (mouseEventAt (choice, { 26.0f, 12.0f }));
    choice.mouseDrag (mouseEventAt (choice, { 58.0f, 12.0f }));
    choice.mouseDrag (mouseEventAt (choice, { 90.0f, 12.0f }));

    host.getOpenBox()->inputAttemptWhenModal();
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (controller.snapshots.back().colour, ColorProperties::yellow);
}

TEST_F (SnapshotPopUpHostingTest, aHistoryPopUpOpenedInItsPlaceIsBuiltBeforeTheSnapshotIsStored)
{
    auto& dialog = openDialog();
    type (dialog, "Before history");

    // As the page does: build the pop-up, then present it, which closes the dialog first.
    auto history = std::make_unique<HistoryPopUp> (&controller);
    auto* shown = history.get();
    host.present (std::move (history), host.historyButton, 450);
    EXPECT_TRUE (controller.snapshots.empty()) << "stored only when the dialog is destroyed";

    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return dismissals == 1; }));
    ASSERT_EQ (controller.snapshots.size(), 1u);
    EXPECT_EQ (controller.snapshots[0].name, "Before history");
    // The pop-up took its lists while the dialog was still open, so it shows only the entry for
    // a.mp4 even after the snapshot is stored.
    EXPECT_EQ (shown->getActionsPage().rowCount(), 1) << "listed once the pop-up is opened again";
    EXPECT_EQ (shown->getSnapshotsPage().rowCount(), 0);

    HistoryPopUp reopened (&controller);
    // A pop-up built now lists the entry and the snapshot, which makes two rows in the history and
    // one among the snapshots.
    EXPECT_EQ (reopened.getActionsPage().rowCount(), 2);
    EXPECT_EQ (reopened.getSnapshotsPage().rowCount(), 1);
}

TEST_F (SnapshotPopUpHostingTest, aBoxClosedAfterThePageIsGoneStoresNothing)
{
    // A recorder of its own stands in for the page's, so that it can be destroyed while the box is
    // still open.
    auto pageRecorder = std::make_unique<SnapshotRecorder> (controller);
    auto dialog = std::make_unique<SnapshotPopUp>();
    auto store = pageRecorder->connect (*dialog);
    host.present (std::move (dialog), host.snapshotButton, 150, [this, store]
        {
        ++dismissals;
        store(); });
    flushMessages();

    // The function from connect outlives its recorder and is still called on dismissal; it must
    // then do nothing, even though the controller is still there.
    pageRecorder.reset(); // the page goes first, as when the program quits
    host.closeOpenBox();

    ASSERT_TRUE (waitUntilClosed());
    EXPECT_TRUE (controller.snapshots.empty());
}
