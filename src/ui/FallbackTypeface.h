#pragma once

#include "ui/FontFace.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

/** A typeface that draws each character its own font lacks from a system font that has it
    (GlyphCoverage), at the same em size and on the same baseline; a character that no font
    draws takes no room and leaves no mark. The framework measures and draws all text through a
    typeface, so text looks and measures the same in every control.

    The typeface's own characters are measured and drawn by the framework's typeface of the same
    font data, kerning included, so text it covers looks as it would without fallbacks. Which
    font draws a character is decided once per character.

    Thread-safe, as the framework may measure text on any thread.
*/
class FallbackTypeface : public juce::Typeface
{
public:
    /** The typeface of font data that stays alive for the whole process (an embedded resource). */
    static juce::Typeface::Ptr create (const void* data, size_t size);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    FallbackTypeface (juce::Typeface::Ptr typeface, std::unique_ptr<FontFace> face);

    /** Where a character's glyph comes from: its own font, one of GlyphCoverage's faces
        (fallbackBase + face) or nowhere.
    */
    enum Source : int
    {
        own = 0,
        fallbackBase = 1,
        nowhere = 0x3ff
    };

    int sourceOf (juce::juce_wchar character);
    int sourceOfLocked (juce::juce_wchar character);
    int findSource (juce::juce_wchar character);
    bool isAllOwn (const juce::String& text);
    void addOwnRun (const juce::String& run, juce::Array<int>& glyphs, juce::Array<float>& xOffsets, float& x);

    juce::Typeface::Ptr ownTypeface;
    std::unique_ptr<FontFace> ownFace;
    const float emSize;

    std::mutex lock;
    std::vector<juce::uint16> basicPlaneSources;
    std::unordered_map<juce::juce_wchar, int> otherSources;

    JUCE_DECLARE_NON_COPYABLE (FallbackTypeface)
};
