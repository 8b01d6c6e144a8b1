#pragma once

#include "browser/CheckBoxLookAndFeel.h"

#include <memory>

class AudioTrackTagListBoxModel;

/**
    One row of the filter check list: a check box and the row's text. A click on the box or
    anywhere else on the row changes the row's flag in the model once. The list box owns the row
    and reuses it for any row index; the flags live only in the model. Message thread only.
*/
class AudioTrackTagListItem : public juce::Component,
                              public juce::Button::Listener
{
public:
    AudioTrackTagListItem (AudioTrackTagListBoxModel& owner, int row);
    ~AudioTrackTagListItem() override;

    /** Shows the row's text and flag (empty and unticked beyond the model's entries). */
    void setRow (int newRow);

    /** A click on the row outside the box toggles the flag. */
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    /** A click on the box: the flag takes the box's new state. */
    void buttonClicked (juce::Button*) override;

    AudioTrackTagListBoxModel* owner;
    int row = 0;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::ToggleButton> checkBox;
    CheckBoxLookAndFeel checkBoxLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTagListItem)
};
