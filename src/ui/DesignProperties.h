#pragma once

#include <juce_graphics/juce_graphics.h>

/** The application's typographic scale: eight font types, each a height in one of the two
    embedded faces of Inter Display (Semi Bold for the five larger types, Medium for the rest).

    The faces are parsed from the program's resources once per process, on first use. A
    character they lack is drawn from a system font that has it (FallbackTypeface).
*/
namespace DesignProperties
{
/** The eight design fonts; the value indexes the height table. */
enum class FontType
{
    Display,   ///< 56 px, Semi Bold
    Headline,  ///< 40 px, Semi Bold
    Title,     ///< 24 px, Semi Bold
    Subtitle,  ///< 18 px, Semi Bold
    BodyLarge, ///< 15 px, Semi Bold
    Body,      ///< 15 px, Medium
    Control,   ///< 14 px, Medium
    Caption    ///< 12 px, Medium
};

/** The design font of a type: a fresh copy that the caller may change freely. */
juce::Font getFont (FontType type);

/** A font of the typeface at the height. Every design font is made here, so moving to a framework
    that builds fonts from options changes this one place.
*/
juce::Font makeFont (juce::Typeface::Ptr typeface, float height);
} // namespace DesignProperties
