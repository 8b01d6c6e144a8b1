/*
 * Looks each width up under the font's description joined with the text, so the same text in
 * another font gets its own entry.
 */
#include "ui/TagLabelWidth.h"

TagLabelWidth& TagLabelWidth::getInstance()
{
    static TagLabelWidth instance;
    return instance;
}

int TagLabelWidth::getWidth (const juce::Font& font, const juce::String& text)
{
    const auto key = font.toString() + "|" + text;

    if (widths.contains (key))
        return widths[key];

    const auto width = (int) std::ceil (font.getStringWidthFloat (text));
    widths.set (key, width);
    return width;
}
