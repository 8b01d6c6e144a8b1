#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Small asset files written byte by byte for the file-check and inventory tests. */
namespace AssetFixtures
{
inline std::string bytes (std::initializer_list<int> values)
{
    std::string result;
    for (const auto value : values)
        result += static_cast<char> (value);
    return result;
}

/** The 12 bytes a WAV file begins with, followed by padding up to size bytes. */
inline std::string wavHead (size_t size = 44)
{
    auto head = std::string ("RIFF") + bytes ({ 36, 0, 0, 0 }) + "WAVE";
    head.resize (std::max (size, head.size()), '\0');
    return head;
}

inline std::string pngHead()
{
    return bytes ({ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13 });
}

/** Writes the bytes, none included (making the folders on the way); fails loudly when it cannot. */
inline juce::File writeFile (const juce::File& file, const std::string& content)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed() || ! stream.write (content.data(), content.size()))
        throw std::runtime_error ("cannot write fixture " + file.getFullPathName().toStdString());

    return file;
}
} // namespace AssetFixtures
