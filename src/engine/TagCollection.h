#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

/** One category of tags offered by the Sound Universe browser. */
struct TagCollection
{
    int32_t id = 0;
    std::string name;
    std::vector<std::string> tags;
    /** Transparent black until the asset library colours the first collections. */
    juce::Colour colour;
};
