#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws rounded text fields, optionally with a search icon at the left (the browser's search
    field, the send-log comment and the snapshot name). Hosts may set showIcon and cornerSize right
    after construction.
*/
class SearchBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SearchBarLookAndFeel();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    /** Draws the search icon inside the field. */
    bool showIcon = true;

    /** Corner radius of the outline; the background keeps its radius of 20. */
    float cornerSize = 20.0f;

private:
    juce::Image icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchBarLookAndFeel)
};
