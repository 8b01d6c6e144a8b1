/*
 * Shows the history pop-up, and once the snapshot dialog, in a real call-out box and checks what
 * depends on that: mouse clicks through the list, keyboard focus, closing, and the pictures of the
 * whole box. The fixture's controller holds the history, CallOutHost owns the box and its content,
 * and callbacks record each reload and dismissal. Showing and closing finish on the message loop,
 * so the tests flush messages or wait before they look at the result.
 */
#include "CallOutHost.h"
#include "HistoryFixture.h"
#include "MouseDriver.h"
#include "history/HistoryPopUp.h"
#include "history/SnapshotPopUp.h"
#include "ui/ColorProperties.h"

using namespace DialogTestSupport;

namespace
{
/** The history pop-up shown as the editing page shows it: at its history button, 300 × 450,
    with the page's reload counted.
*/
class HistoryPopUpHostingTest : public DialogTest, protected HistoryFixture
{
protected:
    // Closes the box while the whole fixture still exists. The callbacks write to reloaded and
    // dismissals, which are declared after host and would otherwise be destroyed before it.
    ~HistoryPopUpHostingTest() override { host.closeAndRelease(); }

    // The box owns the pop-up, so the reference is good only while the box is open. A negative tab
    // keeps the one that the pop-up chose for itself.
    HistoryPopUp& openPopUp (int tab = -1)
    {
        auto popUp = std::make_unique<HistoryPopUp> (&controller);
        auto* shown = popUp.get();
        // Notes the video of the document at the moment of the callback, which shows that the
        // restore has already happened by then.
        popUp->onHistoryLoaded = [this]
        { reloaded.push_back (currentVideo()); };
        if (tab >= 0)
            popUp->selectTab (tab);
        host.present (std::move (popUp), host.historyButton, 450, [this]
            { ++dismissals; });
        flushMessages();
        return *shown;
    }

    // A click through the list itself, so that its selection changes too. The point is the middle
    // of the row, for example y = 2 * 33 + 16 = 82 for row 2, and it holds only while the list is
    // not scrolled.
    void clickRow (HistoryPageBase& page, int row)
    {
        auto& list = *findChild<juce::ListBox> (page);
        MouseDriver (*host.getOpenBox()).click (list, { 120, row * 33 + 16 });
        flushMessages();
    }

    // The box's picture has transparent parts, so it is laid on the page's background colour
    // before it is written and its pixels are compared.
    static juce::Image boxPicture (juce::CallOutBox& box, const juce::String& name)
    {
        auto image = GuiTestSupport::flattenOn (GuiTestSupport::snapshot (box), ColorProperties::pageBackgroundColor);
        GuiTestSupport::writePng (image, name);
        return image;
    }

    /** Entries and snapshots of a working session, minutes apart, with every kind of row. */
    void buildSession()
    {
        // Begins an hour back. The eleven steps of four minutes end 44 minutes later, so no row
        // carries a time in the future.
        auto time = juce::Time::currentTimeMillis() - 3600 * 1000;
        // Both kinds of step make the new action the current one, so the stamp goes to whatever
        // the step has just added. The times rise with each step, which fixes the order of the
        // rows.
        const auto record = [this, &time] (const std::function<void()>& step)
        {
            step();
            controller.currentAction->timestamp = (time += 4 * 60 * 1000);
        };
        const auto entry = [this, &record] (HistoryEvent event)
        { record ([this, event]
              { controller.pushHistory (event); }); };
        const auto snapshot = [this, &record] (const juce::String& name, juce::Colour colour)
        { record ([this, name, colour]
              { controller.takeSnapshot (name, colour); }); };

        entry (HistoryEvent::NewProject);
        controller.projectData.packageId = 7;
        entry (HistoryEvent::SelectAudioTrack);
        controller.setVideoUrl (videoUrl ("Harbour-at-dawn_final-grade_with-a-long-title.mp4"));
        entry (HistoryEvent::SelectVideo);
        snapshot ("First cut", ColorProperties::red);
        entry (HistoryEvent::AddSection);
        entry (HistoryEvent::ChangeSectionType);
        snapshot ("Client review", ColorProperties::electricBlue);
        entry (HistoryEvent::Reshuffle);
        snapshot ("", ColorProperties::yellow);
        entry (HistoryEvent::VolumeChange);
        snapshot ("Approved", ColorProperties::pink);
    }

    CallOutHost host;
    std::vector<juce::String> reloaded;
    int dismissals = 0;
};
} // namespace

TEST_F (HistoryPopUpHostingTest, clickingARowSelectsAndRestoresItAgainEachTime)
{
    buildThreeEntriesAndASnapshot();
    markSaved();
    auto& popUp = openPopUp (HistoryPopUp::historyTabIndex);
    auto& page = popUp.getActionsPage();
    auto& list = *findChild<juce::ListBox> (page);

    clickRow (page, 2); // b
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_EQ (controller.historyIndex, 2u);
    EXPECT_EQ (reloaded, std::vector<juce::String>{ "b.mp4" });
    EXPECT_TRUE (popUp.hasKeyboardFocus (false)) << "keys go on reaching the pop-up";

    // Changes the document without an undo entry, so that a click which restored nothing would
    // report this video instead of b.
    controller.setVideoUrl (videoUrl ("edited since.mp4"));
    clickRow (page, 2);
    EXPECT_EQ (reloaded, (std::vector<juce::String>{ "b.mp4", "b.mp4" })) << "the selected row restores again";

    clickRow (page, 1); // the snapshot
    EXPECT_EQ (controller.currentAction, &controller.snapshots[0]);
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (host.getOpenBox() != nullptr, true) << "the pop-up stays open";
    EXPECT_EQ (dismissals, 0);
}

// S and Return dismiss the box and leave the current action as it was. Each key gets a pop-up of
// its own, as the first one is gone after its key.
TEST_F (HistoryPopUpHostingTest, sAndReturnCloseWithoutRestoring)
{
    buildThreeEntriesAndASnapshot();

    for (auto key : { GuiTestSupport::x11KeyPress ('s'), juce::KeyPress (juce::KeyPress::returnKey) })
    {
        dismissals = 0;
        auto& popUp = openPopUp();
        EXPECT_TRUE (popUp.hasKeyboardFocus (false));
        EXPECT_TRUE (popUp.keyPressed (key));

        // The key only starts the closing; the dismissal arrives later through the message loop.
        ASSERT_TRUE (GuiTestSupport::runUntil ([this]
            { return dismissals == 1; }))
            << key.getTextDescription();
        EXPECT_EQ (host.getOpenBox(), nullptr);
    }

    EXPECT_TRUE (reloaded.empty());
    EXPECT_EQ (controller.currentAction, &controller.history[2]);
}

TEST_F (HistoryPopUpHostingTest, theRelayoutPostedOnShowingIsSkippedOnceTheTabsAreGone)
{
    auto tabs = std::make_unique<HistoryTabbedComponent>();
    juce::Component page;
    // The last argument leaves the page in the test's ownership, so the tabs must not delete it.
    tabs->addTab ("Only", ColorProperties::deepBlue700, &page, false);
    tabs->setBounds (0, 0, 300, 200);
    auto* button = tabs->getTabbedButtonBar().getTabButton (0);
    // A wrong size on purpose: only a new layout can bring back the full 300 × 30.
    button->setBounds (0, 0, 10, 10);

    tabs->setVisible (false);
    tabs->setVisible (true);
    flushMessages();
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, 0, 300, 30)) << "laid out again";

    tabs->setVisible (false);
    tabs.reset();
    flushMessages(); // must not reach the destroyed component
}

TEST_F (HistoryPopUpHostingTest, galleryOfBothTabs)
{
    buildSession();
    // Goes back to the ChangeSectionType entry, so that the picture shows a selected row in the
    // middle of the list.
    controller.restoreEntry (controller.history[4]);

    auto& popUp = openPopUp (HistoryPopUp::historyTabIndex);
    auto& box = *host.getOpenBox();
    const auto history = boxPicture (box, "history_tab");
    popUp.selectTab (HistoryPopUp::snapshotsTabIndex);
    flushMessages();
    const auto snapshots = boxPicture (box, "snapshots_tab");

    // The picture includes the box around the pop-up, so the pop-up's own coordinates are shifted
    // by its position in the box.
    const auto origin = box.getLocalPoint (&popUp, juce::Point<int>());
    EXPECT_TRUE (GuiTestSupport::pixelIs (history, origin.x + 250, origin.y + 60, ColorProperties::electricBlue));
    EXPECT_TRUE (GuiTestSupport::pixelIs (snapshots, origin.x + 50, origin.y + 60, ColorProperties::electricBlue));
    EXPECT_TRUE (GuiTestSupport::pixelIs (snapshots, origin.x + 18, origin.y + 80 + 16, ColorProperties::pink)) << "newest snapshot on top";
}

TEST_F (HistoryPopUpHostingTest, galleryOfTheSnapshotDialog)
{
    push ("a.mp4");
    auto dialog = std::make_unique<SnapshotPopUp>();
    auto* shown = dialog.get();
    host.present (std::move (dialog), host.snapshotButton, 150);
    flushMessages();

    findChild<juce::TextEditor> (*shown)->insertTextAtCaret ("Client review");
    auto& choice = *findChild<StatusRadioButton> (*shown);
    choice.mouseDown (mouseEventAt (choice, { 58.0f, 12.0f }));
    // Fills in the clock at once, so that the picture does not depend on the timer having fired.
    shown->timerCallback();

    const auto image = boxPicture (*host.getOpenBox(), "snapshot_dialog");
    const auto origin = host.getOpenBox()->getLocalPoint (shown, juce::Point<int>());
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, origin.x + 150, origin.y + 48, ColorProperties::deepBlue500));
}
