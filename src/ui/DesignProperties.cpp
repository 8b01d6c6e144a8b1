/*
 * Maps each design type to a height and one of two typefaces, then builds a new font from the
 * pair. The typefaces are function-local statics, so later fonts share the ones parsed first.
 */
#include "ui/DesignProperties.h"

#include "ui/FallbackTypeface.h"

#include <BinaryData.h>

#include <array>

namespace DesignProperties
{
namespace
{
    // Indexed by FontType, so the order here must follow the enum.
    constexpr std::array<int, 8> heights{ 56, 40, 24, 18, 15, 15, 14, 12 };

    juce::Typeface::Ptr loadTypeface (const char* data, int size)
    {
        return FallbackTypeface::create (data, (size_t) size);
    }

    const juce::Typeface::Ptr& getSemiBold()
    {
        static const auto typeface = loadTypeface (BinaryData::InterDisplaySemiBold_otf,
            BinaryData::InterDisplaySemiBold_otfSize);
        return typeface;
    }

    const juce::Typeface::Ptr& getMedium()
    {
        static const auto typeface = loadTypeface (BinaryData::InterDisplayMedium_otf,
            BinaryData::InterDisplayMedium_otfSize);
        return typeface;
    }
} // namespace

juce::Font getFont (FontType type)
{
    // The clamp keeps a value cast from outside the enum within the table: 9 becomes 7, which
    // gives 12 px in Medium.
    const auto index = (size_t) juce::jlimit (0, (int) heights.size() - 1, (int) type);
    const auto& typeface = index <= (size_t) FontType::BodyLarge ? getSemiBold() : getMedium();
    return makeFont (typeface, (float) heights[index]);
}

juce::Font makeFont (juce::Typeface::Ptr typeface, float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
#endif
}
} // namespace DesignProperties
