/*
 * Guards the step from a catalogue name to a path on disk: resolve accepts a name only if isPlain
 * does and the joined path still has the folder as its parent. Callers must test for an invalid
 * File.
 */
#include "assets/AssetFileName.h"

#include <algorithm>

bool AssetFileName::isPlain (const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 255 || name.rfind (partialPrefix, 0) == 0)
        return false;

    return std::none_of (name.begin(), name.end(), [] (char c)
                         {
                             // Where char is signed, a UTF-8 byte such as 0xC3 would be negative
                             // and count as below 0x20, so it is compared unsigned.
                             const auto byte = static_cast<unsigned char> (c);
                             return byte < 0x20 || byte == 0x7f || c == '/' || c == '\\';
                         });
}

juce::File AssetFileName::resolve (const juce::File& folder, const std::string& name)
{
    if (! isPlain (name) || folder == juce::File())
        return {};

    // Joined as text (never through getChildFile, which treats a leading "~" as the home folder).
    const juce::File file (folder.getFullPathName() + "/" + juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())));
    return file.getParentDirectory() == folder ? file : juce::File();
}

bool AssetFileName::deleteStaleFile (const juce::File& file)
{
    // juce::File::deleteFile removes an empty folder too.
    if (file.isDirectory() && ! file.isSymbolicLink())
        return false;

    return file.deleteFile();
}
