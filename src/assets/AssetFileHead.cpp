/*
 * Loads the opening bytes of a file so that callers can test them for a format's signature with
 * startsWith. Files that are empty, unreadable or begin like markup yield no head at all, so a
 * caller has one failure case to handle.
 */
#include "assets/AssetFileHead.h"

#include <algorithm>

bool AssetFileHead::isNonEmptyFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile() && file.getSize() > 0;
}

std::optional<std::vector<unsigned char>> AssetFileHead::read (const juce::File& file)
{
    if (! isNonEmptyFile (file))
        return std::nullopt;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return std::nullopt;

    std::vector<unsigned char> head (static_cast<size_t> (maximumSize));
    const auto bytesRead = stream.read (head.data(), maximumSize);

    if (bytesRead <= 0)
        return std::nullopt;

    // Cut to what was read: a 40-byte file gives a head of 40, not 256 bytes padded with zeros
    // that could pass for content.
    head.resize (static_cast<size_t> (bytesRead));

    if (opensTextPage (head))
        return std::nullopt;

    return head;
}

bool AssetFileHead::startsWith (const std::vector<unsigned char>& head, std::initializer_list<unsigned char> signature, size_t offset)
{
    // A 4-byte signature at offset 8 needs 12 bytes; a shorter head is no match and is not read
    // past its end.
    if (head.size() < offset + signature.size())
        return false;

    return std::equal (signature.begin(), signature.end(), head.begin() + static_cast<std::ptrdiff_t> (offset));
}

bool AssetFileHead::opensTextPage (const std::vector<unsigned char>& head)
{
    // An XML declaration begins with "<" as well, so one test covers both kinds of page.
    const auto firstNonBlank = std::find_if (head.begin(), head.end(), [] (unsigned char byte)
                                             { return byte != '\t' && byte != '\n' && byte != '\r' && byte != ' '; });

    return firstNonBlank != head.end() && *firstNonBlank == '<';
}
