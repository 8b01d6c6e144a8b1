#pragma once

#include "browser/AudioTrackTagListBoxModel.h"

#include <memory>

/**
    The check list that opens under a filter button: a rounded panel around a scrolling list
    with one check box per value. The browser owns one and shares it between its filter
    buttons; the button that opens it fills the values (setItems), replaces the model's onChange,
    ticks its selection (setCheckedByItems), places it and shows it. Message thread only.
*/
class AudioTrackTagList : public juce::Component
{
public:
    AudioTrackTagList();
    ~AudioTrackTagList() override;

    /** New row texts, all unticked; the list's selection is cleared. onChange is not called. */
    void setItems (const juce::StringArray& items);

    /**
        Ticks exactly the rows whose text equals (case-sensitive) an entry of the selection,
        then calls onChange, even when nothing changed, and refreshes the rows.
    */
    void setCheckedByItems (const juce::StringArray& selected);

    /** The panel's height for its rows: at most 338 pixels of rows, plus the frame's 12. */
    int getPreferredHeight() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int rowHeight = 44;
    static constexpr int maximumRowsHeight = 338;

    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<AudioTrackTagListBoxModel> model;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTagList)
};
