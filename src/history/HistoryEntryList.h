#pragma once

#include <cstddef>
#include <vector>

class HistoryAction;
class PackageLookup;
class ProjectDataController;

/** The entries a history list shows, kept as their places in the controller's undo list or
    snapshot list and looked up on each use: a snapshot added later may move the snapshots in
    memory, which would leave stored addresses pointing at freed entries. Entries added after the
    list was taken are not in it. A plain value; message thread only.
*/
class HistoryEntryList
{
public:
    HistoryEntryList() = default;

    /** The controller's snapshots in the order they were added; empty without a controller. */
    static HistoryEntryList snapshotsOf (ProjectDataController* controller);

    /** Every undo entry and snapshot by time stamp, oldest first; empty without a controller. */
    static HistoryEntryList historyAndSnapshotsOf (ProjectDataController* controller);

    int size() const noexcept;

    /** The asset library that names the packages of the entries; null without a controller. */
    PackageLookup* getAssets() const noexcept;

    /** The entry at index, or nullptr for an index outside the list or an entry no longer held. */
    HistoryAction* at (int index) const;

    /** The first index whose entry is the given one, or -1. */
    int indexOf (const HistoryAction* entry) const;

    /** Lists show the newest entry at the top: row r shows item size() - 1 - r, and the other
        way round. Out-of-range values map out of range.
    */
    int itemForRow (int row) const noexcept;
    int rowForItem (int index) const noexcept;

private:
    struct Place
    {
        bool inSnapshots = false;
        size_t index = 0;
    };

    ProjectDataController* controller = nullptr;
    std::vector<Place> places;
};
