/*
 * Opens a font face with a FreeType library handle of its own and turns its glyphs into paths on
 * demand. Both open functions pass what they got to adopt, which either hands the two handles to a
 * new FontFace or frees them. getGlyph answers from its cache and calls load on a miss; load reads
 * the glyph in unscaled font units and runs its outline through the OutlineBuilder callbacks,
 * which divide by the units per em.
 */
#include "ui/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace
{
/** Builds a path from FreeType's outline in font units, scaled to em units with y downwards. */
struct OutlineBuilder
{
    juce::Path path;
    float scale;

    // FreeType's y grows upwards, hence the minus: at 1000 units per em, (500, 700) becomes (0.5,
    // -0.7).
    juce::Point<float> toPoint (const FT_Vector* v) const { return { (float) v->x * scale, (float) -v->y * scale }; }

    static OutlineBuilder& of (void* user) { return *static_cast<OutlineBuilder*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& b = of (user);

        // FreeType reports no end of a contour, so each new one closes the one before; emOutline
        // closes the last.
        if (!b.path.isEmpty())
            b.path.closeSubPath();

        b.path.startNewSubPath (b.toPoint (to));
        // Any other value would make FT_Outline_Decompose stop and report an error.
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.lineTo (b.toPoint (to));
        return 0;
    }

    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.quadraticTo (b.toPoint (control), b.toPoint (to));
        return 0;
    }

    static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        auto& b = of (user);
        b.path.cubicTo (b.toPoint (control1), b.toPoint (control2), b.toPoint (to));
        return 0;
    }
};

std::optional<juce::Path> emOutline (FT_Outline& outline, float unitsPerEm)
{
    static const FT_Outline_Funcs funcs{ OutlineBuilder::moveTo, OutlineBuilder::lineTo, OutlineBuilder::conicTo, OutlineBuilder::cubicTo, 0, 0 };
    OutlineBuilder builder{ {}, 1.0f / unitsPerEm };

    if (FT_Outline_Decompose (&outline, &funcs, &builder) != 0)
        return std::nullopt;

    if (!builder.path.isEmpty())
        builder.path.closeSubPath();

    return builder.path;
}
} // namespace

std::unique_ptr<FontFace> FontFace::open (const juce::File& file, int index)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return nullptr;

    // The error code can be ignored: on failure face stays null, and adopt then frees the library.
    FT_New_Face (library, file.getFullPathName().toRawUTF8(), index, &face);
    return adopt (library, face);
}

std::unique_ptr<FontFace> FontFace::open (const void* data, size_t size)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return nullptr;

    FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face);
    return adopt (library, face);
}

// Takes over both handles, whether or not it returns a face.
std::unique_ptr<FontFace> FontFace::adopt (FT_LibraryRec_* library, FT_FaceRec_* face)
{
    // Only faces with outlines scale to any height; a face without a height cannot be matched.
    if (face != nullptr && FT_IS_SCALABLE (face) && face->units_per_EM > 0 && face->ascender > face->descender)
        return std::unique_ptr<FontFace> (new FontFace (library, face));

    if (face != nullptr)
        FT_Done_Face (face);

    FT_Done_FreeType (library);
    return nullptr;
}

// The descender is negative below the baseline, so subtracting it adds its depth: 1000 units per
// em with 900 and -300 gives 1000 / 1200, about 0.83.
FontFace::FontFace (FT_LibraryRec_* ftLibrary, FT_FaceRec_* ftFace)
    : library (ftLibrary)
    , face (ftFace)
    , emPerHeight ((float) ftFace->units_per_EM / (float) (ftFace->ascender - ftFace->descender))
{
}

FontFace::~FontFace()
{
    // The face goes first, since it belongs to the library.
    FT_Done_Face (face);
    FT_Done_FreeType (library);
}

// A missing glyph is cached as an empty optional, so it is looked up once. The pointer stays valid
// as the map grows, because rehashing an unordered_map does not move its elements.
const FontFace::Glyph* FontFace::getGlyph (juce::juce_wchar character)
{
    auto found = glyphs.find (character);

    if (found == glyphs.end())
        found = glyphs.emplace (character, load (character)).first;

    return found->second ? &*found->second : nullptr;
}

std::optional<FontFace::Glyph> FontFace::load (juce::juce_wchar character)
{
    const auto index = FT_Get_Char_Index (face, (FT_ULong) character);

    // Index 0 is the font's missing-character glyph, which must not count as coverage.
    if (index == 0 || FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;

    const auto unitsPerEm = (float) face->units_per_EM;
    auto outline = emOutline (face->glyph->outline, unitsPerEm);

    if (!outline)
        return std::nullopt;

    return Glyph{ (float) face->glyph->metrics.horiAdvance / unitsPerEm, std::move (*outline) };
}
