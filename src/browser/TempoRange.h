#pragma once

#include <juce_core/juce_core.h>

/** One range of the tempo filter: from minBpm (inclusive) up to the next range's minBpm. */
struct TempoRange
{
    int minBpm = 0;
    juce::String name;
};
