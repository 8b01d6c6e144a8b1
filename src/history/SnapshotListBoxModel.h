#pragma once

#include "history/HistoryEntryList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ProjectDataController;

/** The rows of the Snapshots tab: the project's snapshots as they were when the model was made,
    the newest at the top, each with its status colour and date. Message thread only.
*/
class SnapshotListBoxModel : public juce::ListBoxModel
{
public:
    /** @param controller  may be null (no rows); not owned, outlives the model. */
    explicit SnapshotListBoxModel (ProjectDataController* controller);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    /** The snapshots listed, oldest first. */
    const HistoryEntryList& getItems() const noexcept;

    /** Receives the clicked row. */
    std::function<void (int)> onRowClicked;

private:
    const HistoryEntryList items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotListBoxModel)
};
