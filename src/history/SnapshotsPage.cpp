#include "history/SnapshotsPage.h"

SnapshotsPage::SnapshotsPage (ProjectDataController* controllerToShow)
    : HistoryPageBase (controllerToShow)
    , model (std::make_unique<SnapshotListBoxModel> (controllerToShow))
{
    listBox.setModel (model.get());
    model->onRowClicked = [this] (int row)
    { chooseItem (getItems().itemForRow (row)); };
    refreshHistory();
}

SnapshotsPage::~SnapshotsPage()
{
    listBox.setModel (nullptr);
}

const HistoryEntryList& SnapshotsPage::getItems() const
{
    return model->getItems();
}

void SnapshotsPage::chooseItem (int index)
{
    // The list holds every snapshot in its stored order, so its index is the snapshot's.
    if (onItemSelected)
        onItemSelected (index);
}
