/*
 * Maps a part type to the colours and name shown for its section. The outline is derived from the
 * fill colour, so changing a colour in the switch changes both.
 */
#include "timeline/SectionStyle.h"

#include "tables/PartDescriptors.h"
#include "ui/ColorProperties.h"

namespace SectionStyle
{
juce::Colour colourOf (ScorePartType type)
{
    switch (type)
    {
        case ScorePartType::Start:
            return ColorProperties::mdColorBlue;
        case ScorePartType::BuildUp:
            return ColorProperties::mdColorGreen;
        case ScorePartType::Climax:
            return ColorProperties::mdColorOrange;
        case ScorePartType::BuildDown:
            return ColorProperties::mdColorAqua;
        case ScorePartType::SonicLogo:
            return ColorProperties::mdColorPink;
        case ScorePartType::Silence:
            return ColorProperties::mdColorMustard;
    }

    // Reached by values that match no case, since the switch has no default.
    return juce::Colours::grey;
}

juce::Colour outlineColourOf (ScorePartType type)
{
    // Divides each channel's distance from 255 by 1.22, so 128 becomes about 150.
    return colourOf (type).brighter (0.22f);
}

juce::String nameOf (ScorePartType type)
{
    const auto* descriptor = getPartDescriptor (type);
    return descriptor != nullptr ? juce::String (descriptor->name) : juce::String();
}
} // namespace SectionStyle
