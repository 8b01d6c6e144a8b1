#pragma once

#include <juce_core/juce_core.h>

/**
    Whether an image file on disk plausibly holds the image format its extension names, judged
    from its first bytes; a file with another extension passes when it holds any of the known
    formats (PNG, JPEG, GIF, WebP, BMP).

    Stateless; any thread.
*/
namespace ImageAssetFile
{
bool isValid (const juce::File& file);

/** The bytes begin with "GIF87a" or "GIF89a". */
bool hasGifSignature (const char* bytes, int count);

/** The bytes begin with "RIFF", then any four bytes, then "WEBP". */
bool hasWebpSignature (const char* bytes, int count);
} // namespace ImageAssetFile
