#pragma once

#include "history/HistoryEntryList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HistoryAction;
class ProjectDataController;

/** The rows of the History tab: the undo entries of this run and the snapshots, as they were
    when the model was made, the newest at the top; snapshots show their colour and date.
    Message thread only.
*/
class HistoryListBoxModel : public juce::ListBoxModel
{
public:
    /** @param controller  may be null (no rows); not owned, outlives the model. */
    explicit HistoryListBoxModel (ProjectDataController* controller);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    /** The entries listed, oldest first. */
    const HistoryEntryList& getItems() const noexcept;

    /** Receives the entry of the clicked row. */
    std::function<void (HistoryAction*)> onRowClicked;

private:
    const HistoryEntryList items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryListBoxModel)
};
