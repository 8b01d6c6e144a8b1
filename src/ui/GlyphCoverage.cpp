#include "ui/GlyphCoverage.h"

namespace
{
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

    juce::Path outline;

    if (!glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), outline);

    return outline;
}
} // namespace

juce::String GlyphCoverage::drawableText (const juce::String& text, const juce::Font& font)
{
    const auto typeface = font.getTypefacePtr();

    if (typeface == nullptr)
        return text;

    // A character that no font has: it gets the typeface's replacement glyph. Where that glyph is
    // empty, a missing character draws nothing anyway.
    const auto missing = outlineOf (*typeface, 0x10fffd);

    if (missing.isEmpty())
        return text;

    juce::String kept;
    bool leftOut = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (!juce::CharacterFunctions::isWhitespace (c) && outlineOf (*typeface, c) == missing)
            leftOut = true;
        else
            kept += c;
    }

    return leftOut ? kept.trimStart() : text;
}
