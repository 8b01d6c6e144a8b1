#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** What the application makes of the command line of a launch: at most one project file. */
namespace LaunchArguments
{
/** The project file the command line names, or nothing.

    The text is trimmed; one pair of double quotes around all of it is removed, and then every
    trailing "/" or "\". What remains names a project when it ends with ".mdz" or ".mdrz" (in
    any letter case); a relative path is taken from workingDirectory, the folder the launch was
    made in.
*/
std::optional<juce::File> projectFile (const juce::String& commandLine, const juce::File& workingDirectory);
} // namespace LaunchArguments
