/*
 * Feeds a list box from entries gathered once at construction. Painting and clicks both turn the
 * row into an item index before looking up the entry.
 */
#include "history/HistoryListBoxModel.h"

#include "history/HistoryRow.h"
#include "project/HistoryAction.h"

HistoryListBoxModel::HistoryListBoxModel (ProjectDataController* controller)
    : items (HistoryEntryList::historyAndSnapshotsOf (controller))
{
}

int HistoryListBoxModel::getNumRows()
{
    return items.size();
}

void HistoryListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The list box may paint rows past the last one; their entry is null, so isSnapshot is read
    // only after a check.
    const auto* entry = items.at (items.itemForRow (row));
    HistoryRow::paint (g, entry, items.getAssets(), entry != nullptr && entry->isSnapshot, width, height, selected);
}

void HistoryListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (auto* entry = items.at (items.itemForRow (row)); entry != nullptr && onRowClicked)
        onRowClicked (entry);
}

const HistoryEntryList& HistoryListBoxModel::getItems() const noexcept
{
    return items;
}
