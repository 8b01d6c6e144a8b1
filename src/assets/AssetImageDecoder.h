#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Decodes a package image file. PNG data is read through libpng's own error handling: JUCE's
    PNG reader, built against the system libpng, jumps into a dead stack frame on a damaged file
    and brings the program down instead of failing. Other formats go through JUCE.

    Stateless; any thread.
*/
class AssetImageDecoder
{
public:
    /** The decoded image; a null image when the file cannot be read or does not decode. */
    static juce::Image load (const juce::File& file);
};
