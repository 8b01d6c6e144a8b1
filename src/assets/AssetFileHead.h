#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/**
    The first bytes of an asset file, read for the content sniffers: enough to recognise a
    format's signature without reading (or decoding) the whole file.

    Stateless; any thread.
*/
class AssetFileHead
{
public:
    /** Most bytes a head holds. */
    static constexpr int maximumSize = 256;

    /** The path is not empty and names an existing file (not a folder) of at least one byte. */
    static bool isNonEmptyFile (const juce::File& file);

    /**
        Up to maximumSize bytes from the start of the file; nothing when the file is empty,
        missing, a folder or unreadable, or when its first non-blank byte opens a text page
        ("<", which an XML declaration starts with too): servers answer with such pages in place of a file.
    */
    static std::optional<std::vector<unsigned char>> read (const juce::File& file);

    /** The head starts with the given bytes (a signature at the very first byte). */
    static bool startsWith (const std::vector<unsigned char>& head, std::initializer_list<unsigned char> signature, size_t offset = 0);

private:
    static bool opensTextPage (const std::vector<unsigned char>& head);
};
