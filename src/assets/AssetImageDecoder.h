#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Decodes a package image file. PNG and JPEG data are read here with the libraries' error
    handling used as they require: JUCE's readers, built against the system libpng and libjpeg,
    return from error callbacks that must not return and bring the program down on a damaged
    file instead of failing. A JPEG with damaged data fails too. Other formats go through JUCE.

    Stateless; any thread.
*/
class AssetImageDecoder
{
public:
    /** The decoded image; a null image when the file cannot be read or does not decode. */
    static juce::Image load (const juce::File& file);
};
