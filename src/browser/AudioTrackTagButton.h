#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    One filter button of the Sound Universe browser ("BPM", a tag category, "Brand", "Status"):
    a rounded button with its title, a down arrow while nothing is ticked and, once items are
    ticked, a white fill, the count after the title and a cross that clears the selection.

    The button only holds its items and its selection; the browser opens the shared check list
    under it, writes selectedItems from the ticks and calls applySelection. Message thread only.

    Invariant: shownItems is a sub-list of allItems, in its order.
*/
class AudioTrackTagButton : public juce::TextButton
{
public:
    /** @param colour  the category's colour; fully transparent gives the default dark button. */
    AudioTrackTagButton (const juce::String& title, const juce::StringArray& items, juce::Colour colour);
    ~AudioTrackTagButton() override;

    /** shownItems becomes the entries of allItems equal to an available text; all of them when
        nothing is available.
    */
    void filterItems (const juce::StringArray& available);

    /** The label shows the title, followed by the selection's count in parentheses when it is not empty. */
    void updateTitle (const juce::StringArray& selection);

    /** Shows selectedItems: active (white, with the cross) when it holds items, idle otherwise. */
    void applySelection();

    /** Empties the selection, shows the plain title and tells onChange. */
    void clearSelection();

    /** A category title as the button shows it: words split at white space, each capitalised. */
    static juce::String capitaliseWords (const juce::String& text);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Called after the cross emptied the selection; set by the browser. */
    std::function<void()> onChange;
    std::unique_ptr<juce::DrawableButton> arrowButton;
    std::unique_ptr<juce::DrawableButton> clearButton;
    std::unique_ptr<juce::Label> titleLabel;
    juce::LookAndFeel_V4 arrowLookAndFeel;
    juce::LookAndFeel_V4 clearLookAndFeel;
    juce::Colour normalColour;
    juce::Colour hoverColour;
    juce::Colour fillColour;
    juce::Colour outlineColour;
    juce::String title;
    juce::StringArray allItems;
    juce::StringArray shownItems;
    juce::StringArray selectedItems;
    bool active = false;

private:
    void showIdle();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackTagButton)
};
