#pragma once

#include "history/HistoryListBoxModel.h"
#include "history/HistoryPageBase.h"

#include <functional>
#include <memory>

/** The History tab: this run's undo entries and the snapshots, the newest at the top, over a
    note that only the snapshots are kept with the project. Message thread only.
*/
class ActionsPage : public HistoryPageBase
{
public:
    /** @param controller  may be null (an empty page without the note); not owned, outlives the page. */
    explicit ActionsPage (ProjectDataController* controller);
    ~ActionsPage() override;

    void resized() override;

    /** Receives the entry to restore. */
    std::function<void (HistoryAction*)> onItemSelected;

protected:
    const HistoryEntryList& getItems() const override;
    void chooseItem (int index) override;

private:
    void select (HistoryAction* entry);

    std::unique_ptr<HistoryListBoxModel> model;
    juce::Label infoLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionsPage)
};
