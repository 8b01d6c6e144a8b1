#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The application's palette: named, fully opaque colours that every paint routine and
    look-and-feel uses instead of literal values.

    Several names shadow the framework's own colours (black, grey, red, pink, yellow) with other
    values: inside this namespace they always mean the palette's colour. `lightTextColor` and
    `darkTextColor` are role names whose values do not describe their lightness.

    All constants are built during static initialisation, bases before the aliases that copy
    them, and never change.
*/
namespace ColorProperties
{
inline const juce::Colour white{ 0xffffffff };
inline const juce::Colour lightGrey{ 0xfffaf4f4 };
inline const juce::Colour darkGrey{ 0xff363636 };
inline const juce::Colour pink{ 0xffff0055 };
inline const juce::Colour black{ 0xff5f5f5f };
inline const juce::Colour yellow{ 0xffd6bb24 };
inline const juce::Colour thumbColor{ 0xffdc0048 };
inline const juce::Colour almostBlack{ 0xff121212 };
inline const juce::Colour lessBlack{ 0xff212121 };
inline const juce::Colour mdColorBlue{ 0xff4e2bde };
inline const juce::Colour mdColorAqua{ 0xff119191 };
inline const juce::Colour mdColorOrange{ 0xffd66f24 };
inline const juce::Colour mdColorMustard{ 0xffb89a15 };
inline const juce::Colour mdColorGreen{ 0xff1d9965 };
inline const juce::Colour mdColorPink{ 0xffc644a3 };

/** Six section colours (pink at both ends). Not in part-type order: the timeline's section blocks
    map each part type to its colour themselves. */
inline const std::vector<juce::Colour> sectionColors{ mdColorPink, mdColorAqua, mdColorOrange, mdColorMustard, mdColorGreen, mdColorPink };

inline const juce::Colour deepBlue900{ 0xff0c0d16 };
inline const juce::Colour deepBlue700{ 0xff161827 };
inline const juce::Colour deepBlue500{ 0xff262945 };
inline const juce::Colour grey{ 0xff959abd };
inline const juce::Colour electricBlue{ 0xff3339ec };
inline const juce::Colour red{ 0xffba2e0b };
inline const juce::Colour itemDownColor{ 0xff191b2e };

// Role aliases: code that paints a role names the role.
inline const juce::Colour backgroundColor{ deepBlue900 };
inline const juce::Colour backgroundColor2{ deepBlue900 };
inline const juce::Colour pageBackgroundColor{ deepBlue900 };
inline const juce::Colour itemColor{ deepBlue700 };
inline const juce::Colour elementColor{ deepBlue700 };
inline const juce::Colour highlightedItemColor{ deepBlue500 };
inline const juce::Colour titleTextColor{ grey };
inline const juce::Colour subTitleTextColor{ grey };
inline const juce::Colour lightTextColor{ black };
inline const juce::Colour darkTextColor{ white };
} // namespace ColorProperties
