/*
 * Lays out text as runs that the wrapped typeface covers, broken by single characters taken from
 * system fonts, and merges both into one list of glyphs and offsets. Layout resolves each
 * character to a source, cached under the lock, and packs it into the glyph number; the outline
 * and edge table calls unpack it again, so they need no lookup. GlyphCoverage answers in em units,
 * which are multiplied by emSize to match the wrapped typeface's units of font height.
 */
#include "ui/FallbackTypeface.h"

#include "ui/GlyphCoverage.h"

namespace
{
// A glyph number holds its source above the character: the framework's typefaces number their
// glyphs by character, so the typeface's own glyphs keep their numbers.
constexpr int characterBits = 21;
// Source 3 and character 0x1f600 pack to 0x61f600; shifting right by 21 gives 3 back and the mask
// gives 0x1f600.
constexpr int characterMask = (1 << characterBits) - 1;
constexpr juce::juce_wchar basicPlaneSize = 0x10000;
// Lies above every Source value, so a cached source can't be mistaken for an empty slot.
constexpr juce::uint16 unknown = 0xffff;

int glyphNumber (int source, juce::juce_wchar character)
{
    return (source << characterBits) | (int) character;
}
} // namespace

juce::Typeface::Ptr FallbackTypeface::create (const void* data, size_t size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);
    auto face = FontFace::open (data, size);

    // Without a readable face there is no telling which characters the font lacks, so it is used
    // without fallbacks.
    if (face == nullptr)
        return typeface;

    return new FallbackTypeface (std::move (typeface), std::move (face));
}

// The name and style are read before the pointer is moved away, and ownFace is declared before
// emSize, which reads it.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr typeface, std::unique_ptr<FontFace> face)
    : juce::Typeface (typeface->getName(), typeface->getStyle())
    , ownTypeface (std::move (typeface))
    , ownFace (std::move (face))
    , emSize (ownFace->getEmPerHeight())
    , basicPlaneSources (basicPlaneSize, unknown)
{
}

float FallbackTypeface::getAscent() const { return ownTypeface->getAscent(); }
float FallbackTypeface::getDescent() const { return ownTypeface->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return ownTypeface->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return ownTypeface->isHinted(); }

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    if (isAllOwn (text))
        return ownTypeface->getStringWidth (text);

    juce::Array<int> glyphs;
    juce::Array<float> xOffsets;
    getGlyphPositions (text, glyphs, xOffsets);
    return xOffsets.getLast();
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    if (isAllOwn (text))
    {
        ownTypeface->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    auto& coverage = GlyphCoverage::getInstance();
    float x = 0.0f;
    // The list holds one offset more than there are glyphs; the last one is the end of the text.
    xOffsets.add (x);
    auto runStart = text.getCharPointer();

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto here = p;
        const auto character = p.getAndAdvance();
        const auto source = sourceOf (character);

        if (source == own)
            continue;

        // Flushes the own characters before this one, so glyphs stay in text order and x is right
        // for it. With only c foreign, "abcd" gives the run ab, then c, then the run d after the
        // loop.
        addOwnRun (juce::String (runStart, here), glyphs, xOffsets, x);
        runStart = p;

        if (source != nowhere)
            x += coverage.getAdvance (source - fallbackBase, character) * emSize;

        glyphs.add (glyphNumber (source, character));
        xOffsets.add (x);
    }

    addOwnRun (juce::String (runStart, text.getCharPointer().findTerminatingNull()), glyphs, xOffsets, x);
}

// Lays out a run in one call, which keeps the kerning inside it. The run's first offset repeats
// the position already in the list and is skipped: with x at 2 and run offsets 0, 0.5 and 1.1 it
// adds 2.5 and 3.1 and leaves x at 3.1.
void FallbackTypeface::addOwnRun (const juce::String& run, juce::Array<int>& glyphs, juce::Array<float>& xOffsets, float& x)
{
    if (run.isEmpty())
        return;

    juce::Array<float> runOffsets;
    ownTypeface->getGlyphPositions (run, glyphs, runOffsets);

    for (int i = 1; i < runOffsets.size(); ++i)
        xOffsets.add (x + runOffsets.getUnchecked (i));

    x += runOffsets.getLast();
}

bool FallbackTypeface::getOutlineForGlyph (int glyph, juce::Path& path)
{
    const auto source = glyph >> characterBits;
    const auto character = (juce::juce_wchar) (glyph & characterMask);

    if (source == own)
        return ownTypeface->getOutlineForGlyph (glyph, path);

    path.clear();

    if (source == nowhere)
        return false;

    path = GlyphCoverage::getInstance().getOutline (source - fallbackBase, character);
    path.applyTransform (juce::AffineTransform::scale (emSize));
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight)
{
    if ((glyph >> characterBits) == own)
        return ownTypeface->getEdgeTableForGlyph (glyph, transform, fontHeight);

    juce::Path path;

    if (!getOutlineForGlyph (glyph, path) || path.isEmpty())
        return nullptr;

    return new juce::EdgeTable (path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), path, transform);
}

bool FallbackTypeface::isAllOwn (const juce::String& text)
{
    const std::lock_guard<std::mutex> guard (lock);

    for (auto p = text.getCharPointer(); !p.isEmpty();)
        if (sourceOfLocked (p.getAndAdvance()) != own)
            return false;

    return true;
}

int FallbackTypeface::sourceOf (juce::juce_wchar character)
{
    const std::lock_guard<std::mutex> guard (lock);
    return sourceOfLocked (character);
}

// The caller holds the lock, which also guards ownFace. One thread can't take a std::mutex twice,
// so isAllOwn calls this rather than sourceOf.
int FallbackTypeface::sourceOfLocked (juce::juce_wchar character)
{
    if (character < basicPlaneSize)
    {
        auto& source = basicPlaneSources[(size_t) character];

        if (source == unknown)
            source = (juce::uint16) findSource (character);

        return source;
    }

    auto found = otherSources.find (character);

    if (found == otherSources.end())
        found = otherSources.emplace (character, findSource (character)).first;

    return found->second;
}

int FallbackTypeface::findSource (juce::juce_wchar character)
{
    if (character > 0x10ffff)
        return nowhere;

    // Blanks and control characters stay with the typeface's own handling of them.
    if (ownFace->getGlyph (character) != nullptr || character < 0x20 || juce::CharacterFunctions::isWhitespace (character))
        return own;

    const auto face = GlyphCoverage::getInstance().findFaceFor (character);
    // Face 1021 is the last that fits, as 1 + 1022 would equal nowhere.
    return face != GlyphCoverage::none && fallbackBase + face < nowhere ? fallbackBase + face : nowhere;
}
