/*
 * Drives a HistoryPopUp directly, outside any call-out box, and checks what its clicks and keys do
 * to the controller of the inherited fixture. A test usually fills that controller first and opens
 * the pop-up afterwards, because both lists, the front tab and the selected rows are settled while
 * the pop-up is built. Rows are then clicked through the list's model or reached with arrow keys,
 * and each restore shows up in the controller's current action and in the reload count. Layout and
 * drawing are checked by component bounds and by single pixels of painted images.
 */
#include "history/HistoryPopUp.h"
#include "HistoryFixture.h"
#include "history/HistoryRow.h"
#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;

namespace
{
const juce::Colour yellow{ 0xffd6bb24 };

// The page must contain a ListBox, since the pointer found is dereferenced at once.
juce::ListBox& listOf (HistoryPageBase& page)
{
    return *findChild<juce::ListBox> (page);
}

// Formats in the local time zone, as juce::Time does, so the expected text is right on a machine
// in any zone. The timestamp is in milliseconds: 2500 is 2.5 seconds after the epoch, and the
// seconds are not shown.
juce::String rowTime (int64_t timestamp)
{
    return juce::Time (timestamp).formatted ("%d/%m/%y %H:%M");
}

class HistoryPopUpTest : public GuiTestSupport::GuiTest, protected HistoryFixture
{
protected:
    // The callback captures the fixture, so reloads goes on counting across all the pop-ups that
    // one test opens. The size is the one the layout test works out its numbers from.
    std::unique_ptr<HistoryPopUp> open()
    {
        auto popUp = std::make_unique<HistoryPopUp> (&controller);
        popUp->setSize (300, 450);
        popUp->onHistoryLoaded = [this]
        { ++reloads; };
        return popUp;
    }

    // Calls the model and not the ListBox, so the list's own handling of the mouse is bypassed and
    // the row number may lie past the end. The row comes from the argument; the position in the
    // event plays no part in choosing it.
    void clickRow (HistoryPageBase& page, int row)
    {
        listOf (page).getModel()->listBoxItemClicked (row, mouseEventAt (page, { 10.0f, 10.0f }));
    }

    // Returns what keyPressed returns: true when the pop-up has used the key.
    static bool press (HistoryPopUp& popUp, int keyCode, juce::ModifierKeys modifiers = {})
    {
        return popUp.keyPressed (juce::KeyPress (keyCode, modifiers, 0));
    }

    /** The entries shown from the top row down, by their video, with "*" for a snapshot. */
    static std::vector<juce::String> rowsOf (HistoryPageBase& page)
    {
        std::vector<juce::String> rows;
        for (int row = 0; row < page.rowCount(); ++row)
        {
            // getItemAt counts from the oldest item while rows count from the newest, so the index
            // is mirrored. With four items, row 0 is item 3 and row 3 is item 0.
            const auto* entry = page.getItemAt (page.rowCount() - 1 - row);
            rows.push_back (videoOf (entry) + (entry->isSnapshot ? "*" : ""));
        }
        return rows;
    }

    // Paints one row alone at 300 × 33. Pixels that the model leaves untouched stay transparent,
    // which lets a test tell an unpainted background from a painted one.
    static juce::Image paintRow (HistoryPageBase& page, int row, bool selected = false)
    {
        return GuiTestSupport::paintImage (300, 33, [&] (juce::Graphics& g)
            { listOf (page).getModel()->paintListBoxItem (row, g, 300, 33, selected); });
    }

    // Counts the onHistoryLoaded calls, one for each restore made through a pop-up.
    int reloads = 0;
};
} // namespace

// The snapshot's time of 2500 lies between b at 2000 and c at 3000, which puts it in row 1
// although it is stored apart from the undo entries.
TEST_F (HistoryPopUpTest, historyTabListsNewestFirstWithTheSnapshotBetweenItsNeighbours)
{
    buildThreeEntriesAndASnapshot();
    auto popUp = open();
    auto& page = popUp->getActionsPage();

    EXPECT_EQ (rowsOf (page), (std::vector<juce::String>{ "c.mp4", "b.mp4*", "b.mp4", "a.mp4" }));
    EXPECT_EQ (rowsOf (popUp->getSnapshotsPage()), std::vector<juce::String>{ "b.mp4*" });

    // Item 2 is the snapshot, as the items run a, b, snapshot, c from the oldest on. It is painted
    // in row 4 - 1 - 2 = 1.
    const auto snapshotRow = HistoryRow::describe (*page.getItemAt (2), &assets, true, 33);
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE (snapshotRow.dot.has_value());
    // The dot is centred in the row's height: (33 - 21) / 2 = 6. It ends at x = 8 + 21 = 29, and
    // the text follows 8 pixels later at 37.
    EXPECT_EQ (*snapshotRow.dot, juce::Rectangle<float> (8.0f, 6.0f, 21.0f, 21.0f));
    EXPECT_EQ (snapshotRow.dotColour, yellow);
    EXPECT_EQ (snapshotRow.textX, 37);
    EXPECT_EQ (snapshotRow.text, rowTime (2500) + " - Mid");

    const auto entryRow = HistoryRow::describe (*page.getItemAt (0), &assets, false, 33);
    EXPECT_FALSE (entryRow.dot.has_value());
    // With no dot to make room for, the text starts where a dot would have started.
    EXPECT_EQ (entryRow.textX, 8);
    EXPECT_FALSE (entryRow.text.contains (" - ")) << entryRow.text;
    EXPECT_TRUE (entryRow.text.startsWith ("Select video : ")) << entryRow.text;

    // The dot is painted on the snapshot's row only, in its colour.
    EXPECT_TRUE (GuiTestSupport::pixelIs (paintRow (page, 1), 18, 9, yellow));
    // The same pixel, which lies inside the dot on the snapshot's row, stays fully transparent
    // here: an unselected row paints no background of its own.
    EXPECT_EQ (paintRow (page, 0).getPixelAt (18, 9).getAlpha(), 0);
    // x = 4 is left of both the dot and the text, which start at 8, so only the selection band can
    // colour this pixel.
    EXPECT_TRUE (GuiTestSupport::pixelIs (paintRow (page, 0, true), 4, 16, ColorProperties::electricBlue));
    EXPECT_EQ (paintRow (page, 4, true).getPixelAt (100, 16), ColorProperties::electricBlue) << "a row past the list: only the band";
}

// A name of blanks counts as no name. The row then falls back on the event of the action that was
// current when the snapshot was taken, here AddSection.
TEST_F (HistoryPopUpTest, anUnnamedSnapshotShowsItsDateAndTheEditItCopied)
{
    push ("a.mp4", HistoryEvent::AddSection);
    controller.takeSnapshot ("  ", {});
    auto popUp = open();

    // The snapshot keeps the time at which it was taken, so the expected text is built from its
    // own timestamp and not from a fixed one.
    const auto* snapshot = popUp->getSnapshotsPage().getItemAt (0);
    EXPECT_EQ (HistoryRow::describe (*snapshot, &assets, true, 33).text, rowTime (snapshot->timestamp) + " - Add section");
}

// The front tab is chosen once, while the pop-up is built, so each check opens a new one. Choosing
// a tab by hand affects only the pop-up it is done in.
TEST_F (HistoryPopUpTest, opensOnTheSnapshotsTabWhileTheCurrentActionIsASnapshot)
{
    EXPECT_EQ (open()->getCurrentTabIndex(), HistoryPopUp::historyTabIndex) << "no current action";

    push ("a.mp4");
    EXPECT_EQ (open()->getCurrentTabIndex(), HistoryPopUp::historyTabIndex);

    controller.takeSnapshot ("S", {});
    EXPECT_EQ (open()->getCurrentTabIndex(), HistoryPopUp::snapshotsTabIndex);

    auto popUp = open();
    popUp->selectTab (HistoryPopUp::historyTabIndex);
    EXPECT_EQ (popUp->getCurrentTabIndex(), HistoryPopUp::historyTabIndex);

    clickRow (popUp->getActionsPage(), 1); // the undo entry
    EXPECT_EQ (open()->getCurrentTabIndex(), HistoryPopUp::historyTabIndex);
    // Uses the pop-up that is still open. Its snapshots page answers clicks even while the other
    // tab is in front.
    clickRow (popUp->getSnapshotsPage(), 0);
    EXPECT_EQ (open()->getCurrentTabIndex(), HistoryPopUp::snapshotsTabIndex);
}

// A row is selected at opening only in a list that holds the current action. With c current the
// snapshots list has no such row and reports -1; with the snapshot current both lists have one.
TEST_F (HistoryPopUpTest, eachListSelectsTheCurrentActionWhenItIsListed)
{
    buildThreeEntriesAndASnapshot();
    auto popUp = open();
    EXPECT_EQ (listOf (popUp->getActionsPage()).getSelectedRow(), 0);
    EXPECT_EQ (listOf (popUp->getSnapshotsPage()).getSelectedRow(), -1);

    // Restored on the controller itself, which is why the pop-up has to be opened again before the
    // selection is read.
    controller.restoreSnapshot (controller.snapshots[0]);
    popUp = open();
    EXPECT_EQ (listOf (popUp->getActionsPage()).getSelectedRow(), 1);
    EXPECT_EQ (listOf (popUp->getSnapshotsPage()).getSelectedRow(), 0);
}

TEST_F (HistoryPopUpTest, restoringAnUndoEntryMovesTheIndexAndKeepsNeedsSave)
{
    buildThreeEntriesAndASnapshot();
    controller.projectData.packageId = 8;
    // An entry keeps its own copy of the document, so the package has to be set in that copy for
    // the restore to bring it back.
    controller.history[1].projectData.packageId = 8;
    markSaved();
    auto popUp = open();

    // The rows are c, the snapshot, b and a, so b is row 2.
    clickRow (popUp->getActionsPage(), 2); // b, the second undo entry

    // historyIndex counts the entries up to and including the restored one: b is history[1], which
    // gives 2.
    EXPECT_EQ (controller.historyIndex, 2u);
    EXPECT_EQ (controller.currentAction, &controller.history[1]);
    EXPECT_EQ (currentVideo(), "b.mp4");
    EXPECT_EQ (assets.current, assets.beta()) << "its package is chosen again";
    EXPECT_FALSE (controller.needsSave);
    EXPECT_TRUE (delegate.calls.empty());
    EXPECT_EQ (reloads, 1);

    // A push after stepping back cuts the history at the index and then appends: a and b stay, c
    // goes, and d becomes the third entry.
    push ("d.mp4");
    EXPECT_EQ (controller.history.size(), 3u);
    EXPECT_EQ (videoOf (controller.history[2].projectData), "d.mp4") << "c was dropped";
}

// The same snapshot is restored from both tabs, and only the snapshots tab marks the project as
// changed. Neither moves historyIndex, which stays at 3 for c, nor changes the number of undo
// entries.
TEST_F (HistoryPopUpTest, aSnapshotRestoredFromItsTabNeedsSavingButFromTheHistoryTabItDoesNot)
{
    buildThreeEntriesAndASnapshot();
    markSaved();
    auto popUp = open();

    clickRow (popUp->getActionsPage(), 1);
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_EQ (currentVideo(), "b.mp4");
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (controller.historyIndex, 3u);

    // The second click restores again, which brings the reloads to 3, but needsSave is already
    // true by then and so the delegate hears of it once.
    clickRow (popUp->getSnapshotsPage(), 0);
    clickRow (popUp->getSnapshotsPage(), 0);
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (delegate.calls, std::vector<bool>{ true }) << "reported once";
    EXPECT_EQ (controller.historyIndex, 3u);
    EXPECT_EQ (controller.history.size(), 3u);
    EXPECT_EQ (reloads, 3);
}

TEST_F (HistoryPopUpTest, arrowKeysStepThroughTheCurrentTabAndStayInside)
{
    push ("a.mp4");
    push ("b.mp4");
    push ("c.mp4");
    controller.takeSnapshot ("S1", {});
    controller.takeSnapshot ("S2", {});
    auto popUp = open();
    // S2 is the current action, so the pop-up opens on its snapshots tab and the history tab must
    // be chosen first.
    popUp->selectTab (HistoryPopUp::historyTabIndex);
    auto& list = listOf (popUp->getActionsPage());
    // Starts from no selection, to show that the first Down lands on row 0 and not on row 1.
    list.deselectAllRows();

    // A key, the row selected after it, and what is then current: the name of a snapshot or the
    // video of an undo entry.
    struct Step
    {
        int key;
        int row;
        const char* restored;
    };

    // Newest first: S2, S1, c, b, a (the snapshots were taken last).
    const Step steps[] = {
        { juce::KeyPress::downKey, 0, "S2" },
        { juce::KeyPress::upKey, 0, "S2" },
        { juce::KeyPress::downKey, 1, "S1" },
        { juce::KeyPress::downKey, 2, "c.mp4" },
        { juce::KeyPress::downKey, 3, "b.mp4" },
        { juce::KeyPress::downKey, 4, "a.mp4" },
        { juce::KeyPress::downKey, 4, "a.mp4" },
        { juce::KeyPress::upKey, 3, "b.mp4" },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        EXPECT_TRUE (press (*popUp, steps[i].key));
        EXPECT_EQ (list.getSelectedRow(), steps[i].row) << "step " << i;
        const auto* current = controller.currentAction;
        EXPECT_EQ (current->isSnapshot ? current->name : videoOf (current), steps[i].restored) << "step " << i;
        // Every press restores, even one that cannot move: Up on row 0 and Down on row 4 reload
        // the same item once more.
        EXPECT_EQ (reloads, (int) i + 1);
    }

    // The last step restored b, the second of three entries.
    EXPECT_EQ (controller.historyIndex, 2u);
    EXPECT_EQ (listOf (popUp->getSnapshotsPage()).getSelectedRow(), 0) << "the other tab keeps its selection";

    popUp->selectTab (HistoryPopUp::snapshotsTabIndex);
    // This list still stands on row 0, S2, from the opening, so one Down reaches row 1, which is
    // S1, the first snapshot stored.
    EXPECT_TRUE (press (*popUp, juce::KeyPress::downKey));
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_EQ (listOf (popUp->getSnapshotsPage()).getSelectedRow(), 1);
}

// The second value of a case is the expected result of keyPressed. False lets JUCE offer the key
// to the parent components, so a modifier on S or an arrow must not be swallowed. The handled keys
// here are S and Return, and neither may restore anything.
TEST_F (HistoryPopUpTest, keysWithModifiersAndOtherKeysAreLeftToOthers)
{
    push ("a.mp4");
    auto popUp = open();

    const std::pair<juce::KeyPress, bool> cases[] = {
        { GuiTestSupport::x11KeyPress ('s'), true },
        { juce::KeyPress ('S'), true },
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { GuiTestSupport::x11KeyPress ('s', juce::ModifierKeys::shiftModifier), false },
        { GuiTestSupport::x11KeyPress ('s', juce::ModifierKeys::commandModifier), false },
        { juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::altModifier, 0), false },
        { GuiTestSupport::x11KeyPress ('h'), false },
        { juce::KeyPress (juce::KeyPress::escapeKey), false },
        { juce::KeyPress (juce::KeyPress::leftKey), false },
    };

    for (const auto& [key, handled] : cases)
        EXPECT_EQ (popUp->keyPressed (key), handled) << key.getTextDescription();

    EXPECT_EQ (reloads, 0);
}

TEST_F (HistoryPopUpTest, emptyListsShowNoRowsAndTheArrowsDoNothing)
{
    // Covers a controller without history and no controller at all. The cast gives both elements
    // of the braced list one type, which the range-based for needs in order to deduce it.
    for (auto* withController : { &controller, static_cast<ProjectDataController*> (nullptr) })
    {
        HistoryPopUp popUp (withController);
        popUp.setSize (300, 450);
        popUp.onHistoryLoaded = [this]
        { ++reloads; };

        for (auto tab : { HistoryPopUp::snapshotsTabIndex, HistoryPopUp::historyTabIndex })
        {
            popUp.selectTab (tab);
            // The arrows count as handled even with nothing to select, so they do not travel on to
            // a parent.
            EXPECT_TRUE (press (popUp, juce::KeyPress::downKey));
            EXPECT_TRUE (press (popUp, juce::KeyPress::upKey));
        }

        EXPECT_EQ (popUp.getActionsPage().rowCount(), 0);
        EXPECT_EQ (popUp.getSnapshotsPage().rowCount(), 0);
        // Row 0 does not exist here; the click must be ignored and not looked up.
        clickRow (popUp.getActionsPage(), 0);
        clickRow (popUp.getSnapshotsPage(), 0);
        GuiTestSupport::snapshot (popUp);
    }

    EXPECT_EQ (reloads, 0);
    EXPECT_EQ (controller.currentAction, nullptr);
}

TEST_F (HistoryPopUpTest, keysMoveTheSelectionWithoutScrollingTheList)
{
    for (int i = 0; i < 20; ++i)
        push ("clip" + juce::String (i) + ".mp4");

    auto popUp = open();
    auto& list = listOf (popUp->getActionsPage());
    // The list is 292 pixels high at this size, so 292 / 33 = 8 whole rows fit. Without this
    // condition an unmoved viewport would prove nothing.
    ASSERT_LT (list.getViewport()->getViewHeight() / 33, 20) << "the list must overflow";

    for (int i = 0; i < 15; ++i)
        press (*popUp, juce::KeyPress::downKey);

    // The newest clip is current and selected at row 0, so 15 presses reach row 15, well below the
    // visible rows, while the viewport stays at the top.
    EXPECT_EQ (list.getSelectedRow(), 15);
    EXPECT_EQ (list.getViewport()->getViewPositionY(), 0);
}

TEST_F (HistoryPopUpTest, listsTakenAtOpeningStayRightWhenASnapshotArrivesLater)
{
    buildThreeEntriesAndASnapshot();
    markSaved();
    auto popUp = open();

    // The snapshot dialog that this pop-up replaced stores its snapshot after it was built;
    // the snapshots then move in memory.
    const auto* before = controller.snapshots.data();
    for (int i = 0; i < 10; ++i)
        controller.takeSnapshot ("late " + juce::String (i), {});
    // Makes sure that the vector really was reallocated; otherwise the checks below would pass
    // even with stale pointers.
    ASSERT_NE (controller.snapshots.data(), before);

    auto& history = popUp->getActionsPage();
    auto& snapshots = popUp->getSnapshotsPage();
    // The rows are those of the opening: the ten late snapshots are not listed, and the listed one
    // is still found after the move.
    EXPECT_EQ (rowsOf (history), (std::vector<juce::String>{ "c.mp4", "b.mp4*", "b.mp4", "a.mp4" }));
    EXPECT_EQ (snapshots.rowCount(), 1);
    GuiTestSupport::snapshot (*popUp);

    clickRow (history, 1);
    // The current action must point into the controller's present storage, not to where the
    // snapshot was when the pop-up was built.
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_EQ (controller.currentAction->name, "Mid");

    popUp->selectTab (HistoryPopUp::snapshotsTabIndex);
    press (*popUp, juce::KeyPress::downKey);
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_EQ (listOf (snapshots).getSelectedRow(), 0);
    // One reload for the click and one for the key.
    EXPECT_EQ (reloads, 2);
}

TEST_F (HistoryPopUpTest, layoutAtThePageSize)
{
    push ("a.mp4");
    auto popUp = open();
    popUp->selectTab (HistoryPopUp::historyTabIndex);
    auto& actions = popUp->getActionsPage();

    auto* tabs = findChild<HistoryTabbedComponent> (*popUp);
    // The heights add up from the outside in: 50 for the title and 400 for the tabs make 450, 30
    // for the bar and 370 for the page make 400, and 292 for the list and 78 for the note make
    // 370. Each rectangle is relative to its own parent.
    EXPECT_EQ (tabs->getBounds(), juce::Rectangle<int> (0, 50, 300, 400));
    EXPECT_EQ (actions.getBounds(), juce::Rectangle<int> (0, 30, 300, 370));
    EXPECT_EQ (listOf (actions).getBounds(), juce::Rectangle<int> (0, 0, 300, 292));
    EXPECT_EQ (findChild<juce::Label> (actions)->getBounds(), juce::Rectangle<int> (8, 292, 284, 78));

    auto& bar = tabs->getTabbedButtonBar();
    EXPECT_EQ (bar.getTabButton (0)->getBounds(), juce::Rectangle<int> (0, 0, 150, 30));
    EXPECT_EQ (bar.getTabButton (1)->getBounds(), juce::Rectangle<int> (150, 0, 150, 30));

    popUp->selectTab (HistoryPopUp::snapshotsTabIndex);
    EXPECT_EQ (listOf (popUp->getSnapshotsPage()).getBounds(), juce::Rectangle<int> (0, 0, 300, 370));
    EXPECT_EQ (bar.getTabButton (1)->getBounds(), juce::Rectangle<int> (150, 0, 150, 30)) << "after a change of tab";

    // Without a controller the note is hidden and its 78 pixels go to the list.
    HistoryPopUp alone (nullptr);
    alone.setSize (300, 450);
    alone.selectTab (HistoryPopUp::historyTabIndex);
    EXPECT_FALSE (findChild<juce::Label> (alone.getActionsPage())->isVisible());
    EXPECT_EQ (listOf (alone.getActionsPage()).getBounds(), juce::Rectangle<int> (0, 0, 300, 370));
}

TEST_F (HistoryPopUpTest, theNoteUnderTheHistoryShowsWholeAboveThePopUpsBottomEdge)
{
    push ("a.mp4");
    auto popUp = open();
    popUp->selectTab (HistoryPopUp::historyTabIndex);
    const auto image = GuiTestSupport::snapshot (*popUp, "history_note");

    // The note's grey lines are the only drawing below the list's one row.
    int lastTextRow = -1;

    // Starts below the title and tab bar, 80 pixels together, and the single row of 33. The last
    // line with a channel above 0x60 wins, so lastTextRow ends up at the bottom of the text, or
    // stays -1 if nothing is drawn.
    for (int y = 33 + 80; y < image.getHeight(); ++y)
        if (GuiTestSupport::brightestChannelIn (image, { 0, y, image.getWidth(), 1 }) > 0x60)
            lastTextRow = y;

    ASSERT_GT (lastTextRow, 300) << "the note is drawn";
    EXPECT_LT (lastTextRow, image.getHeight() - 6) << "its last line ends clear of the bottom edge";
}

// The widths add up to the bar's width, and the pixels left over by the division go one each to
// the first tabs: 11 over 3 is 3 with 2 left, hence 4, 4, 3. No tabs give an empty list.
TEST_F (HistoryPopUpTest, tabsShareTheBarEvenly)
{
    const std::tuple<int, int, std::vector<int>> cases[] = {
        { 300, 2, { 150, 150 } },
        { 301, 2, { 151, 150 } },
        { 10, 3, { 4, 3, 3 } },
        { 11, 3, { 4, 4, 3 } },
        { 2, 3, { 1, 1, 0 } },
        { 300, 0, {} },
    };

    for (const auto& [width, count, widths] : cases)
        EXPECT_EQ (HistoryTabbedComponent::getTabWidths (width, count), widths) << width << " / " << count;
}

TEST_F (HistoryPopUpTest, theTitleBandAndTheFrontTabAreDrawn)
{
    buildThreeEntriesAndASnapshot();
    auto popUp = open();
    const auto image = GuiTestSupport::snapshot (*popUp);

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 150, 48, ColorProperties::deepBlue500));
    // The tabs begin at y = 50, and x = 150 is the first column of the History tab, so this is the
    // corner of its frame.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 150, 51, ColorProperties::white)) << "front tab frame";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 250, 55, ColorProperties::electricBlue)) << "History is in front";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 50, 55, ColorProperties::deepBlue700)) << "the other tab has no plate";
    // The title and the bar take 80 pixels, and 16 more is the middle of the first row. The next
    // row's middle is 33 further down.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 4, 80 + 16, ColorProperties::electricBlue)) << "the current action's row";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 18, 80 + 33 + 16, yellow)) << "the snapshot's dot";
}
