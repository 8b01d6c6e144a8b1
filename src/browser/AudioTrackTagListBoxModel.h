#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/**
    The texts of the filter check list and one tick flag per text. The owner (a filter button)
    fills the texts and replaces onChange when it opens the list; the rows change the flags and
    call onChange after every change a user makes. Message thread only.

    Invariant kept by the owner: tickFlags has as many entries as items.
*/
class AudioTrackTagListBoxModel : public juce::ListBoxModel
{
public:
    AudioTrackTagListBoxModel() = default;

    int getNumRows() override;

    /** The row's ground, a lighter one for the keyboard-selected row, and the separators. */
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;

    /** Makes or reuses an AudioTrackTagListItem showing the row. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;

    /** Inverts the row's flag and reports it; rows beyond the flags change nothing. */
    void toggle (int rowNumber);

    /** Sets the row's flag and reports it; rows beyond the flags change nothing. */
    void setTicked (int rowNumber, bool ticked);

    juce::StringArray items;
    std::vector<bool> tickFlags;
    std::function<void()> onChange;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTagListBoxModel)
};
