/*
 * Handles selection for a list page, leaving the entries and the act of restoring to the derived
 * class through getItems and chooseItem. Selection goes from an entry to its index and then to its
 * row, because rows run opposite to items.
 */
#include "history/HistoryPageBase.h"

#include "history/HistoryEntryList.h"
#include "project/ProjectDataController.h"

HistoryPageBase::HistoryPageBase (ProjectDataController* controllerToShow)
    : controller (controllerToShow)
{
    listBox.setRowHeight (33);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setWantsKeyboardFocus (false);
    setWantsKeyboardFocus (false);
    addAndMakeVisible (listBox);
}

HistoryPageBase::~HistoryPageBase() = default;

void HistoryPageBase::paint (juce::Graphics&)
{
}

void HistoryPageBase::resized()
{
    listBox.setBounds (getLocalBounds());
}

void HistoryPageBase::selectNextRowFromKeyPress (bool down)
{
    const auto count = rowCount();
    if (count < 1)
        return;

    // Without a selection the selected row is -1: Down gives 0, and Up gives -2, which is held at
    // 0.
    const auto row = juce::jlimit (0, count - 1, listBox.getSelectedRow (0) + (down ? 1 : -1));
    const auto index = getItems().itemForRow (row);
    chooseItem (index);
    // chooseItem hands control to the derived page, so the entry is looked up afresh afterwards.
    setSelected (getItemAt (index));
}

void HistoryPageBase::refreshHistory()
{
    // The list box must know its present row count before a row can be selected.
    listBox.updateContent();

    const auto* current = controller != nullptr ? controller->currentAction : nullptr;
    if (!selectRowOf (current))
        listBox.deselectAllRows();

    listBox.repaint();
    repaint();
}

void HistoryPageBase::setSelected (const HistoryAction* entry)
{
    if (!selectRowOf (entry))
        listBox.deselectAllRows();

    listBox.repaint();
}

int HistoryPageBase::rowCount() const
{
    return getItems().size();
}

HistoryAction* HistoryPageBase::getItemAt (int index) const
{
    return getItems().at (index);
}

bool HistoryPageBase::selectRowOf (const HistoryAction* entry)
{
    const auto& items = getItems();
    const auto index = items.indexOf (entry);
    if (index < 0)
        return false;

    // The flags stop the list scrolling and clear any other selected row.
    listBox.selectRow (items.rowForItem (index), true, true);
    return true;
}
