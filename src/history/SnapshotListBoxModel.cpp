/*
 * Feeds a list box from the controller's snapshots, gathered once at construction, and draws every
 * row in the snapshot style.
 */
#include "history/SnapshotListBoxModel.h"

#include "history/HistoryRow.h"

SnapshotListBoxModel::SnapshotListBoxModel (ProjectDataController* controller)
    : items (HistoryEntryList::snapshotsOf (controller))
{
}

int SnapshotListBoxModel::getNumRows()
{
    return items.size();
}

void SnapshotListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    HistoryRow::paint (g, items.at (items.itemForRow (row)), items.getAssets(), true, width, height, selected);
}

void SnapshotListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // The callback gets the row, with 0 as the last snapshot added, so a receiver wanting the item
    // must convert it.
    if (onRowClicked)
        onRowClicked (row);
}

const HistoryEntryList& SnapshotListBoxModel::getItems() const noexcept
{
    return items;
}
