#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Process-wide cache of measured text widths that size the tag chips: each distinct font and
    text is measured once per run. Message thread only.
*/
class TagLabelWidth
{
public:
    static TagLabelWidth& getInstance();

    /** The text's width in the font, rounded up to whole pixels; measured on the first request. */
    int getWidth (const juce::Font& font, const juce::String& text);

    /** How many font-and-text pairs have been measured. */
    int getNumEntries() const noexcept { return widths.size(); }

private:
    TagLabelWidth() = default;

    juce::HashMap<juce::String, int> widths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagLabelWidth)
};
