/*
 * Finds a system font that can draw a given character and serves that glyph's advance and outline
 * by face number. The first search builds the sorted candidate list; each search walks it in
 * order, opens the fonts that claim the character and settles on the first whose face really has
 * an outline. Characters, files and faces are cached, and the public calls take the one lock that
 * guards all of this, including the FontFace objects, which are not thread-safe.
 */
#include "ui/GlyphCoverage.h"

#include <fontconfig/fontconfig.h>

/** The system's scalable fonts in fontconfig's order of preference, sorted once. */
struct GlyphCoverage::Candidates
{
    Candidates()
    {
        auto* pattern = FcPatternCreate();
        FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
        // Both substitutions have to run before FcFontSort, which expects a completed pattern.
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        FcResult result;
        // FcFalse turns trimming off, so fonts that add no new characters stay listed and can step
        // in when an earlier one lacks the outline.
        fonts = FcFontSort (nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy (pattern);
    }

    ~Candidates()
    {
        if (fonts != nullptr)
            FcFontSetDestroy (fonts);
    }

    int size() const { return fonts != nullptr ? fonts->nfont : 0; }

    /** Whether the font says it has the character and draws with outlines rather than colour pictures. */
    bool mayDraw (int i, juce::juce_wchar character) const
    {
        // These values stand when the font's pattern does not state the property.
        FcCharSet* charset = nullptr;
        FcBool colour = FcFalse;
        FcBool outline = FcTrue;
        FcPatternGetBool (fonts->fonts[i], FC_COLOR, 0, &colour);
        FcPatternGetBool (fonts->fonts[i], FC_OUTLINE, 0, &outline);

        return FcPatternGetCharSet (fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar (charset, (FcChar32) character) && !colour && outline;
    }

    juce::File fileOf (int i) const
    {
        FcChar8* path = nullptr;
        FcPatternGetString (fonts->fonts[i], FC_FILE, 0, &path);
        return path != nullptr ? juce::File (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (path))) : juce::File();
    }

    int indexOf (int i) const
    {
        int index = 0;
        FcPatternGetInteger (fonts->fonts[i], FC_INDEX, 0, &index);
        return index;
    }

    FcFontSet* fonts = nullptr;
};

GlyphCoverage& GlyphCoverage::getInstance()
{
    static GlyphCoverage coverage;
    return coverage;
}

GlyphCoverage::~GlyphCoverage() = default;

// A search that ends in none is cached too, so a character that no font draws costs one walk
// through the list.
int GlyphCoverage::findFaceFor (juce::juce_wchar character)
{
    const std::lock_guard<std::mutex> guard (lock);
    auto found = faceOfCharacter.find (character);

    if (found == faceOfCharacter.end())
        found = faceOfCharacter.emplace (character, search (character)).first;

    return found->second;
}

float GlyphCoverage::getAdvance (int face, juce::juce_wchar character)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto* glyph = glyphOf (face, character);
    return glyph != nullptr ? glyph->advance : 0.0f;
}

// Returns a copy, so the caller can transform the path after the lock is released.
juce::Path GlyphCoverage::getOutline (int face, juce::juce_wchar character)
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto* glyph = glyphOf (face, character);
    return glyph != nullptr ? glyph->outline : juce::Path();
}

// Runs with the lock already held by findFaceFor.
int GlyphCoverage::search (juce::juce_wchar character)
{
    if (candidates == nullptr)
        candidates = std::make_unique<Candidates>();

    // A font's character set may claim what its outlines lack; the face itself has the last word.
    for (int i = 0; i < candidates->size(); ++i)
    {
        if (!candidates->mayDraw (i, character))
            continue;

        const auto face = openFace (candidates->fileOf (i), candidates->indexOf (i));

        if (glyphOf (face, character) != nullptr)
            return face;
    }

    return none;
}

int GlyphCoverage::openFace (const juce::File& file, int index)
{
    // The index is part of the key because one file can hold several faces: face 2 of a.ttc ends
    // in "a.ttc#2".
    const auto key = file.getFullPathName() + "#" + juce::String (index);
    const auto known = faceOfFile.find (key);

    if (known != faceOfFile.end())
        return known->second;

    auto face = FontFace::open (file, index);
    // The id is the position the face is about to take in the list, so it must be read before
    // push_back.
    const auto id = face != nullptr ? (int) faces.size() : none;

    if (face != nullptr)
        faces.push_back (std::move (face));

    // Files that failed to open are recorded as well and not tried again.
    faceOfFile.emplace (key, id);
    return id;
}

const FontFace::Glyph* GlyphCoverage::glyphOf (int face, juce::juce_wchar character)
{
    // A number outside the list gives null, which search treats as a font without the character.
    return juce::isPositiveAndBelow (face, (int) faces.size()) ? faces[(size_t) face]->getGlyph (character) : nullptr;
}
