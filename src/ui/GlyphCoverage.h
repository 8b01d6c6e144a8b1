#pragma once

#include <juce_graphics/juce_graphics.h>

/** What a font can really draw. The framework has no per-glyph fallback, so a character that the
    typeface lacks (the emoji of the menu texts) would show as the typeface's empty-box glyph.
*/
struct GlyphCoverage
{
    /** The text without the characters that the font has no glyph for; when any was left out,
        the blanks it leaves at the start go as well. */
    static juce::String drawableText (const juce::String& text, const juce::Font& font);
};
