#pragma once

#include "tables/ScorePartType.h"

#include <juce_graphics/juce_graphics.h>

/**
    How a section shows on the timeline: its colour, the brighter shade of its outline and
    handles, and its name, all by part type. A type outside the table is grey and unnamed.
*/
namespace SectionStyle
{
juce::Colour colourOf (ScorePartType type);

/** The colour brightened by 0.22. */
juce::Colour outlineColourOf (ScorePartType type);

/** The part type's name in the part-type table; empty outside it. */
juce::String nameOf (ScorePartType type);
} // namespace SectionStyle
