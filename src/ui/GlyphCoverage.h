#pragma once

#include "ui/FontFace.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

/** Which of the system's fonts draws a character that the program's typeface lacks: the first
    font in fontconfig's order of preference that has an outline for it. Colour fonts hold
    pictures, not outlines, so emoji come from a font with emoji outlines.

    One instance serves the process: each character is looked up once and each font file is
    opened once, both kept to the end. Thread-safe.
*/
class GlyphCoverage
{
public:
    static GlyphCoverage& getInstance();

    ~GlyphCoverage();

    /** Marks a character that no font draws. */
    static constexpr int none = -1;

    /** The face that draws the character, or none. */
    int findFaceFor (juce::juce_wchar character);

    /** The character's advance in the face, in em units. */
    float getAdvance (int face, juce::juce_wchar character);

    /** The character's outline in the face, in em units. */
    juce::Path getOutline (int face, juce::juce_wchar character);

private:
    GlyphCoverage() = default;

    struct Candidates;

    int search (juce::juce_wchar character);
    int openFace (const juce::File& file, int index);
    const FontFace::Glyph* glyphOf (int face, juce::juce_wchar character);

    std::mutex lock;
    std::unique_ptr<Candidates> candidates;
    std::unordered_map<juce::juce_wchar, int> faceOfCharacter;
    std::vector<std::unique_ptr<FontFace>> faces;
    std::unordered_map<juce::String, int> faceOfFile;

    JUCE_DECLARE_NON_COPYABLE (GlyphCoverage)
};
