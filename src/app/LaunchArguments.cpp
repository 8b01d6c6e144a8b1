/*
 * Turns the command line into a project file by trimming, unquoting and checking its ending.
 */
#include "app/LaunchArguments.h"

std::optional<juce::File> LaunchArguments::projectFile (const juce::String& commandLine, const juce::File& workingDirectory)
{
    auto path = commandLine.trim();

    // A lone quote both starts and ends the text, hence the length check.
    if (path.length() >= 2 && path.startsWithChar ('"') && path.endsWithChar ('"'))
        path = path.substring (1, path.length() - 1);

    while (path.endsWithChar ('/') || path.endsWithChar ('\\'))
        path = path.dropLastCharacters (1);

    if (!(path.endsWithIgnoreCase (".mdz") || path.endsWithIgnoreCase (".mdrz")))
        return std::nullopt;

    return workingDirectory.getChildFile (path);
}
