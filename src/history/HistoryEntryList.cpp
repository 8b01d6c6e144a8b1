/*
 * Records where each listed entry lives in the controller and finds it again whenever it is asked
 * for. The two factories fill the places, oldest first; at turns a place back into an entry, and
 * indexOf searches through at.
 */
#include "history/HistoryEntryList.h"

#include "project/ProjectDataController.h"

#include <unordered_map>

HistoryEntryList HistoryEntryList::snapshotsOf (ProjectDataController* controller)
{
    HistoryEntryList list;
    list.controller = controller;

    if (controller != nullptr)
        for (size_t i = 0; i < controller->snapshots.size(); ++i)
            list.places.push_back ({ true, i });

    return list;
}

HistoryEntryList HistoryEntryList::historyAndSnapshotsOf (ProjectDataController* controller)
{
    HistoryEntryList list;
    list.controller = controller;

    if (controller == nullptr)
        return list;

    // The merged list holds bare pointers, so this map leads each address back to its list and
    // index. An address from neither list would make the lookup below throw.
    std::unordered_map<const HistoryAction*, Place> placeOf;
    for (size_t i = 0; i < controller->history.size(); ++i)
        placeOf[&controller->history[i]] = { false, i };
    for (size_t i = 0; i < controller->snapshots.size(); ++i)
        placeOf[&controller->snapshots[i]] = { true, i };

    for (const auto* entry : controller->getHistoryAndSnapshots())
        list.places.push_back (placeOf.at (entry));

    return list;
}

int HistoryEntryList::size() const noexcept
{
    return (int) places.size();
}

PackageLookup* HistoryEntryList::getAssets() const noexcept
{
    return controller != nullptr ? controller->assetManager : nullptr;
}

HistoryAction* HistoryEntryList::at (int index) const
{
    if (controller == nullptr || index < 0 || index >= size())
        return nullptr;

    const auto& place = places[(size_t) index];
    auto& entries = place.inSnapshots ? controller->snapshots : controller->history;
    // The place is checked against the list's present size, as the list may have become shorter
    // since.
    return place.index < entries.size() ? &entries[place.index] : nullptr;
}

int HistoryEntryList::indexOf (const HistoryAction* entry) const
{
    // at gives null for a place that is gone, which a null entry would otherwise match.
    if (entry == nullptr)
        return -1;

    for (int i = 0; i < size(); ++i)
        if (at (i) == entry)
            return i;

    return -1;
}

int HistoryEntryList::itemForRow (int row) const noexcept
{
    // With 5 items, row 0 shows item 4; row 5 gives -1, which at answers with null.
    return size() - 1 - row;
}

int HistoryEntryList::rowForItem (int index) const noexcept
{
    return size() - 1 - index;
}
