#pragma once

#include "history/ActionsPage.h"
#include "history/HistoryTabbedComponent.h"
#include "history/SnapshotsPage.h"
#include "ui/PopUpBase.h"

#include <functional>
#include <memory>

class ProjectDataController;

/** "Versions History": the project's snapshots and this run's undo entries on two tabs, the
    newest first. A click on a row, or Up and Down, restores that entry into the project through
    the controller and then calls onHistoryLoaded, which reloads the page; the pop-up stays open.
    S or Return closes it.

    Opens on the Snapshots tab when the current action is a snapshot, else on the History tab.
    Shown in a call-out box, which owns it; it owns both pages. Message thread only.
*/
class HistoryPopUp : public PopUpBase
{
public:
    /** @param controller  may be null (empty lists); not owned, outlives the pop-up. */
    explicit HistoryPopUp (ProjectDataController* controller);
    ~HistoryPopUp() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Shows the tab snapshotsTabIndex or historyTabIndex. */
    void selectTab (int tabIndex);
    int getCurrentTabIndex() const;

    SnapshotsPage& getSnapshotsPage() noexcept;
    ActionsPage& getActionsPage() noexcept;

    /** Called after every restore; the page reloads its video and music there. */
    std::function<void()> onHistoryLoaded;

    static constexpr int titleHeight = 50;
    static constexpr int historyTabIndex = 1;
    static constexpr int snapshotsTabIndex = 0;

private:
    void restoreSnapshot (int index);
    void restoreEntry (HistoryAction* entry);
    void finishRestore();
    HistoryPageBase& getCurrentPage() noexcept;

    ProjectDataController* const controller;
    HistoryTabbedComponent tabs;
    std::unique_ptr<SnapshotsPage> snapshotsPage;
    std::unique_ptr<ActionsPage> historyPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPopUp)
};
