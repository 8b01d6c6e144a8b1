#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "MouseDriver.h"
#include "PageTestSupport.h"
#include "TestMedia.h"

#include "editor/SectionSettingsPopUp.h"
#include "history/HistoryPopUp.h"
#include "history/SnapshotPopUp.h"
#include "history/StatusRadioButton.h"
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

TEST_F (PlayerPageHistoryTest, BothPopUpsLeaveTheIconButtonsInViewOnThePageAtEveryWindowSize)
{
    const auto menuBar = 32;

    for (const auto window : { juce::Point<int> (800, 600), { 1024, 768 }, { 1280, 800 }, { 1600, 1000 } })
    {
        const auto size = juce::String (window.x) + "x" + juce::String (window.y);
        SCOPED_TRACE (size.toStdString());
        page->setSize (window.x, window.y - menuBar);
        GuiTestSupport::ScopedOnDesktop shown (*page);
        page->setTopLeftPosition (0, menuBar);
        const auto buttons = page->historyButton->getScreenBounds().getUnion (page->snapshotButton->getScreenBounds());

        for (auto* button : { page->snapshotButton.get(), page->historyButton.get() })
        {
            GuiTestSupport::click (*button);
            ASSERT_NE (page->callOutBox, nullptr);
            auto& box = *page->callOutBox;
            const auto name = (button == page->historyButton.get() ? "history_" : "snapshot_") + size;
            GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (box), ColorProperties::pageBackgroundColor), name);

            EXPECT_FALSE (box.getBounds().intersects (buttons)) << name << ": box " << box.getBounds().toString() << ", buttons " << buttons.toString();
            EXPECT_TRUE (page->getScreenBounds().contains (box.getBounds())) << name << ": box " << box.getBounds().toString();

            box.exitModalState (0);
            flushMessages();
        }
    }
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

namespace
{
/** The editing page with its own video surface over a project whose history holds two dropped
    videos, a 6-second one with sound and then a 10-second one without, and a snapshot of the
    second taken after it; nothing needs saving. */
class PlayerPageRestoreTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageRestoreTest()
    {
        page.setSize (1280, 800);
        drop (first);
        drop (second);
        controller.takeSnapshot ("Long cut", ColorProperties::pink);
        controller.history[0].timestamp = 1000;
        controller.history[1].timestamp = 2000;
        controller.snapshots[0].timestamp = 3000;
        controller.setNeedsSave (false);
    }

    VideoPlayerComponent& area() { return *page.videoPlayer; }

    void drop (const juce::File& video)
    {
        const auto entries = controller.history.size();
        area().videoPlaceholder->onFileDropped (video);
        ASSERT_TRUE (GuiTestSupport::runUntil ([this, entries]
            { return controller.history.size() > entries; }));
    }

    /** Opens the history from the menu on one of its tabs. */
    HistoryPopUp& openHistory (bool snapshots)
    {
        page.onHistoryButton (false, snapshots);
        flushMessages();
        auto* popUp = page.callOutBox != nullptr ? findChild<HistoryPopUp> (*page.callOutBox) : nullptr;
        EXPECT_NE (popUp, nullptr);
        return *popUp;
    }

    /** Points the oldest entry at a copy of the first video that is then deleted, and clicks it. */
    void clickEntryWhoseVideoIsGone (const juce::File& moved)
    {
        ASSERT_TRUE (first.copyFileTo (moved));
        controller.history[0].projectData.videoUrl = juce::URL (moved);
        ASSERT_TRUE (moved.deleteFile());

        auto& history = openHistory (false);
        auto& listBox = *findChild<juce::ListBox> (history.getActionsPage());
        listBox.getModel()->listBoxItemClicked (2, GuiTestSupport::mouseEventAt (listBox, { 10.0f, 10.0f }));
    }

    /** Clicks the row of the list (the newest entry on top) and waits until the page shows the
        video with music as long. */
    void restoreRow (HistoryPageBase& list, int row, const juce::File& video)
    {
        auto& listBox = *findChild<juce::ListBox> (list);
        listBox.selectRow (row);
        listBox.getModel()->listBoxItemClicked (row, GuiTestSupport::mouseEventAt (listBox, { 10.0f, 10.0f }));

        ASSERT_TRUE (GuiTestSupport::runUntil ([this, video]
            {
                                                   const auto* song = kernel.getSong (AudioKernel::Slot::score);
                                                   return area().videoContainer->getCurrentVideoURL() == juce::URL (video) && song != nullptr
                                                       && song->getLength() == (size_t) std::ceil (44100.0 * area().videoContainer->getVideoDuration()); }))
            << video.getFileName();
        flushMessages();
    }

    /** The sections' starts in bars. */
    std::vector<int32_t> bars() const
    {
        std::vector<int32_t> result;
        for (const auto& section : controller.projectData.sections.list)
            result.push_back (section->timeMarker.scoreTime.bar);
        return result;
    }

    static std::vector<int32_t> barsOf (const HistoryAction& entry)
    {
        std::vector<int32_t> result;
        for (const auto& section : entry.projectData.sections.list)
            result.push_back (section->timeMarker.scoreTime.bar);
        return result;
    }

    juce::File first = TestMedia::blankVideo (6.0, true);
    juce::File second = TestMedia::blankVideo (10.0, false);
    DemoPackages packages;
    ProjectDataController controller{ packages };
    AudioKernel kernel;
    RecordingPageDelegate delegate;
    PlayerPage page{ &delegate, nullptr, &kernel, &controller, nullptr, nullptr, nullptr };
};
} // namespace

TEST_F (PlayerPageRestoreTest, RestoresReloadTheVideoAndRebuildTheMusicWithoutANewEntry)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    area().onPlayPause();
    ASSERT_TRUE (kernel.isPlaying (AudioKernel::Slot::score));

    // History tab, newest first: the snapshot, the second video, the first.
    auto& history = openHistory (false);
    restoreRow (history.getActionsPage(), 2, first);
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::score)) << "the music stops for the reload";
    EXPECT_EQ (controller.historyIndex, 1u) << "the undo position moves to the entry";
    EXPECT_EQ (controller.history.size(), 2u) << "a reload records nothing";
    EXPECT_EQ (bars(), barsOf (controller.history[0]));
    EXPECT_FALSE (controller.needsSave);
    EXPECT_TRUE (area().transport->timelineSlider->scoreWaveform->label->isVisible()) << "the first video has sound";
    EXPECT_EQ (page.callOutBox != nullptr ? findChild<HistoryPopUp> (*page.callOutBox) : nullptr, &history) << "the pop-up stays open";

    // The snapshot from the History tab: the undo position stays, nothing needs saving.
    restoreRow (history.getActionsPage(), 0, second);
    EXPECT_EQ (controller.historyIndex, 1u);
    EXPECT_EQ (bars(), barsOf (controller.snapshots[0]));
    EXPECT_FALSE (controller.needsSave);

    // The same snapshot from its own tab needs saving.
    restoreRow (history.getActionsPage(), 2, first);
    auto& snapshots = openHistory (true);
    restoreRow (snapshots.getSnapshotsPage(), 0, second);
    EXPECT_EQ (controller.historyIndex, 1u);
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (controller.history.size(), 2u);
}

TEST_F (PlayerPageRestoreTest, AnEntryWhoseVideoIsGoneKeepsItsAddressAndTheAlertReplacesThePopUp)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    TemporaryFolder folder;
    const auto moved = folder.getChildFile ("moved.mp4");
    ASSERT_NO_FATAL_FAILURE (clickEntryWhoseVideoIsGone (moved));

    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return area().currentAlert != nullptr && page.callOutBox == nullptr; }));
    EXPECT_EQ (controller.projectData.videoUrl, juce::URL (moved));
    EXPECT_EQ (controller.history.size(), 2u);
}

TEST_F (PlayerPageRestoreTest, AfterARestoreWhoseVideoIsGoneTheBlocksShowHoverOpenAndMoveTheRestoredSections)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    TemporaryFolder folder;
    const auto moved = folder.getChildFile ("moved.mp4");
    ASSERT_NO_FATAL_FAILURE (clickEntryWhoseVideoIsGone (moved));
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return area().currentAlert != nullptr; }));
    area().currentAlert.reset();
    flushMessages();

    // The strip was rebuilt before the load began; the failed load leaves it so.
    const auto& sections = controller.projectData.sections.list;
    auto& views = area().transport->timelineSlider->scoreView->sectionViewManager.views;
    ASSERT_EQ (views.size(), sections.size());
    ASSERT_GE (views.size(), 2u);
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ (views[i]->settings, sections[i].get()) << "block " << i;

    // Hovering shows the block's handles and paints it.
    MouseDriver mouse (page);
    auto& secondBlock = *views[1];
    const auto middle = secondBlock.getLocalBounds().getCentre();
    mouse.moveTo (secondBlock, middle);
    EXPECT_TRUE (secondBlock.eraseButton->isVisible());
    GuiTestSupport::snapshot (page, "PlayerPage restored without its video");

    // A click opens the card of the block's section.
    mouse.click (secondBlock, middle);
    flushMessages();
    auto* card = page.callOutBox != nullptr ? findChild<SectionSettingsPopUp> (*page.callOutBox) : nullptr;
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->settings, sections[1].get());
    EXPECT_EQ (card->partTypeBox->getSelectedId(), (int) sections[1]->timeMarker.type + 1);
    page.callOutBox->exitModalState (0);
    flushMessages();

    // Dragged past the next block's start, the block changes place with it in the project, and
    // the move is recorded after the restored entry.
    const auto firstType = sections[0]->timeMarker.type;
    const auto secondType = sections[1]->timeMarker.type;
    auto& head = *views[0];
    mouse.drag (head, head.getLocalBounds().getCentre(), head.getLocalBounds().getCentre().translated (head.getWidth() * 3 / 2, 0));
    flushMessages();
    EXPECT_EQ (sections[0]->timeMarker.type, secondType);
    EXPECT_EQ (sections[1]->timeMarker.type, firstType);
    EXPECT_EQ (controller.historyIndex, 2u);
    EXPECT_EQ (controller.history.back().event, HistoryEvent::MoveSection);
}
