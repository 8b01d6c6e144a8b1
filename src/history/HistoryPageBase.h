#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HistoryAction;
class HistoryEntryList;
class ProjectDataController;

/** A tab of the history pop-up: a list of entries, the newest at the top, in which a click or an
    arrow key restores an entry. Neither the page nor its list takes the keyboard focus, so the
    keys reach the pop-up. Message thread only.
*/
class HistoryPageBase : public juce::Component
{
public:
    /** @param controller  may be null (an empty page); not owned, outlives the page. */
    explicit HistoryPageBase (ProjectDataController* controller);
    ~HistoryPageBase() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Moves the selection one row down or up, staying inside the list (from no selection, to
        the top row), restores the entry there and selects it, without scrolling the list.
    */
    void selectNextRowFromKeyPress (bool down);

    /** The number of entries listed. */
    int rowCount() const;

    /** The entry at index (oldest first), or nullptr for an index outside the list. */
    HistoryAction* getItemAt (int index) const;

    /** Reloads the rows and selects the controller's current action when it is listed, else nothing. */
    void refreshHistory();

    /** Selects the entry's row without scrolling; nothing is selected when it is null or not listed. */
    void setSelected (const HistoryAction* entry);

protected:
    /** The entries the page lists, taken when its list model was made. */
    virtual const HistoryEntryList& getItems() const = 0;

    /** Restores the entry at index, as a click on its row does. */
    virtual void chooseItem (int index) = 0;

    juce::ListBox listBox;
    ProjectDataController* const controller;

private:
    /** Selects the row of the entry; false when it is not listed. */
    bool selectRowOf (const HistoryAction* entry);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPageBase)
};
