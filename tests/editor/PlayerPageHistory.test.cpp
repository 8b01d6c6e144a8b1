#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "PageTestSupport.h"

#include "editor/HistoryPopUp.h"
#include "editor/SnapshotPopUp.h"
#include "editor/StatusRadioButton.h"
#include "ui/ColorProperties.h"

using namespace PageTestSupport;
using DialogTestSupport::findChild;
using GuiTestSupport::flushMessages;

namespace
{
/** The editing page on the desktop over a project with one undo entry, with the snapshot and
    history pop-ups in its call-out boxes. A call-out box closes itself when another program
    takes the keyboard focus, so these cases run alone. */
class PlayerPageHistoryTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageHistoryTest()
    {
        page->setSize (1200, 800);
        project.controller.pushHistory (HistoryEvent::NewProject);
    }

    template <typename PopUp>
    PopUp* openPopUp() const
    {
        return page->callOutBox != nullptr ? findChild<PopUp> (*page->callOutBox) : nullptr;
    }

    /** Takes a snapshot from the page's button and fills in the dialog, which stays open. */
    SnapshotPopUp& takeSnapshot (const juce::String& name, int status)
    {
        GuiTestSupport::click (*page->snapshotButton);
        auto* dialog = openPopUp<SnapshotPopUp>();
        EXPECT_NE (dialog, nullptr);

        findChild<juce::TextEditor> (*dialog)->insertTextAtCaret (name);
        auto& statuses = *findChild<StatusRadioButton> (*dialog);
        statuses.mouseDown (GuiTestSupport::mouseEventAt (statuses, statuses.getDotBounds (status).getCentre()));
        flushMessages();
        return *dialog;
    }

    ComposedProject project;
    RecordingPageDelegate delegate;
    std::unique_ptr<PlayerPage> page = std::make_unique<PlayerPage> (&delegate, nullptr, &project.kernel, &project.controller, nullptr, nullptr, nullptr, std::make_unique<FakeVideoContainer>());
};
} // namespace

TEST_F (PlayerPageHistoryTest, ASnapshotFlashesThePageAndIsStoredWithItsNameAndColourWhenItsDialogGoes)
{
    GuiTestSupport::ScopedOnDesktop shown (*page);

    auto& dialog = takeSnapshot ("  Before the drop ", 2);
    EXPECT_TRUE (page->flashOverlay->isVisible());
    EXPECT_EQ (page->flashOverlay->duration, 500.0f);
    EXPECT_EQ (dialog.getBounds().getWidth(), 300);
    EXPECT_EQ (dialog.getBounds().getHeight(), 150);
    const auto button = page->snapshotButton->getScreenBounds();
    const auto box = page->callOutBox->getScreenBounds();
    EXPECT_TRUE (box.getX() < button.getRight() && button.getX() < box.getRight()) << "the box points at the snapshot button";
    EXPECT_TRUE (project.controller.snapshots.empty()) << "stored only when the dialog goes";

    // The history opened from the menu takes the dialog's place; the snapshot is stored once the
    // dialog has gone, after the new pop-up was built.
    page->onHistoryButton (false, true);
    flushMessages();
    ASSERT_EQ (project.controller.snapshots.size(), 1u);
    const auto& snapshot = project.controller.snapshots[0];
    EXPECT_EQ (snapshot.name, "Before the drop");
    EXPECT_EQ (snapshot.colour, ColorProperties::yellow);
    EXPECT_TRUE (snapshot.isSnapshot);
    EXPECT_TRUE (project.controller.needsSave);
    ASSERT_NE (openPopUp<HistoryPopUp>(), nullptr);
    EXPECT_EQ (openPopUp<HistoryPopUp>()->getSnapshotsPage().rowCount(), 0) << "listed from the next opening on";

    page->onHistoryButton (false, true);
    flushMessages();
    auto* history = openPopUp<HistoryPopUp>();
    ASSERT_NE (history, nullptr);
    EXPECT_EQ (history->getCurrentTabIndex(), HistoryPopUp::snapshotsTabIndex);
    ASSERT_EQ (history->getSnapshotsPage().rowCount(), 1);
    EXPECT_EQ (history->getSnapshotsPage().getItemAt (0)->name, "Before the drop");

    // From the page's button the pop-up opens on the tab of the current action, a snapshot.
    GuiTestSupport::click (*page->historyButton);
    flushMessages();
    ASSERT_NE (openPopUp<HistoryPopUp>(), nullptr);
    EXPECT_EQ (openPopUp<HistoryPopUp>()->getCurrentTabIndex(), HistoryPopUp::snapshotsTabIndex);

    page->onHistoryButton (false, false);
    flushMessages();
    ASSERT_NE (openPopUp<HistoryPopUp>(), nullptr);
    EXPECT_EQ (openPopUp<HistoryPopUp>()->getCurrentTabIndex(), HistoryPopUp::historyTabIndex);
}

TEST_F (PlayerPageHistoryTest, ADialogStillOpenWhenThePageGoesClosesWithItAndNeverReachesTheProject)
{
    // A window on the desktop until it is deleted.
    page->addToDesktop (0);
    page->setVisible (true);
    takeSnapshot ("Late", 1);
    page.reset();

    flushMessages();
    EXPECT_TRUE (project.controller.snapshots.empty());
    EXPECT_EQ (GuiTestSupport::findDesktopComponent ([] (juce::Component& c)
                   { return dynamic_cast<juce::CallOutBox*> (&c) != nullptr; }),
        nullptr);
}
