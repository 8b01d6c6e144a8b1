#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    File names of the asset store come from the server's catalogue, so they are outside input:
    only a single plain name may be joined to a pack's folder, and the joined path must be a
    direct child of that folder. Nothing outside the assets folder is ever read, written or
    deleted because of a catalogue.

    Stateless; any thread.
*/
class AssetFileName
{
public:
    /**
        Downloads in progress are written under this prefix and the file's own name, so no
        catalogue file can ever be taken for a partial one.
    */
    static constexpr const char* partialPrefix = ".part-";

    /**
        One plain path component that a catalogue may use: not empty, not "." or "..", at most
        255 bytes, without "/", "\\", NUL or other control characters, and not beginning with
        partialPrefix.
    */
    static bool isPlain (const std::string& name);

    /**
        The file named name directly inside folder; an invalid File when the name is not plain
        or the joined path would leave the folder.
    */
    static juce::File resolve (const juce::File& folder, const std::string& name);

    /**
        Removes a stale asset file (or a link); a folder in its place is left alone, since a
        catalogue name can coincide with one. True when no file is left at the path.
    */
    static bool deleteStaleFile (const juce::File& file);
};
