#pragma once

#include "history/HistoryPageBase.h"
#include "history/SnapshotListBoxModel.h"

#include <functional>
#include <memory>

/** The Snapshots tab: the project's snapshots, the newest at the top. Message thread only. */
class SnapshotsPage : public HistoryPageBase
{
public:
    /** @param controller  may be null (an empty page); not owned, outlives the page. */
    explicit SnapshotsPage (ProjectDataController* controller);
    ~SnapshotsPage() override;

    /** Receives the index, in the controller's snapshot list, of the snapshot to restore. */
    std::function<void (int)> onItemSelected;

protected:
    const HistoryEntryList& getItems() const override;
    void chooseItem (int index) override;

private:
    std::unique_ptr<SnapshotListBoxModel> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotsPage)
};
