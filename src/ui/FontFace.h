#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <unordered_map>

struct FT_LibraryRec_;
struct FT_FaceRec_;

/** One face of a font file, read with FreeType: which characters it has outlines for, and their
    advances and outlines in em units (an em is 1, y grows downwards from the baseline).

    Each glyph is read once and kept. Not thread-safe: the owner serialises the calls.
*/
class FontFace
{
public:
    /** A character's glyph: its advance and outline, in em units. */
    struct Glyph
    {
        float advance = 0.0f;
        juce::Path outline;
    };

    /** The face at the index of the font file; null when FreeType cannot read it. */
    static std::unique_ptr<FontFace> open (const juce::File& file, int index);

    /** The face of font data that the caller keeps alive as long as the face; null when FreeType
        cannot read it.
    */
    static std::unique_ptr<FontFace> open (const void* data, size_t size);

    ~FontFace();

    /** The character's glyph; null when the face has no outline for it (it lacks the character
        or holds only a bitmap of it).
    */
    const Glyph* getGlyph (juce::juce_wchar character);

    /** The em as a share of the face's ascent plus descent, which the framework takes as the
        font's height.
    */
    float getEmPerHeight() const noexcept { return emPerHeight; }

private:
    FontFace (FT_LibraryRec_* library, FT_FaceRec_* face);
    static std::unique_ptr<FontFace> adopt (FT_LibraryRec_* library, FT_FaceRec_* face);
    std::optional<Glyph> load (juce::juce_wchar character);

    FT_LibraryRec_* library;
    FT_FaceRec_* face;
    float emPerHeight = 1.0f;
    std::unordered_map<juce::juce_wchar, std::optional<Glyph>> glyphs;

    JUCE_DECLARE_NON_COPYABLE (FontFace)
};
