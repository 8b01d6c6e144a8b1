#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rounded chip showing one tag of a Sound Universe in the browser's rows: the tag's colour,
    darkened unless its row is selected, an outline and the tag in capitals.
*/
class TagLabel : public juce::Component
{
public:
    TagLabel();

    /** Shows the text in capitals on the colour and measures the chip's preferred width. */
    void setTag (juce::String text, juce::Colour colour);

    /** White text and outline for the selected row, grey otherwise. */
    void setSelected (bool isSelected);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The chips' font: the Body design font, made on first use (parsing a typeface during static
        initialisation would run before the framework's own statics exist).
    */
    static const juce::Font& tagFont();

    juce::Label label;
    juce::Colour outlineColour{ juce::Colours::white };
    bool selected = false;
    juce::Colour tagColour{ 0x00ffffff };

    /** The width the row gives the chip: the text's width, rounded up, plus 20. */
    int preferredWidth = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagLabel)
};
