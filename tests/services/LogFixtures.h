#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Log texts as the program writes them. */
namespace LogFixtures
{
inline const juce::String headerLine ("MELODRIFT - Log File\r\n");

/** A log holding one crash report without frames. */
inline const juce::String crashedLog = headerLine + "Fatal signal\r\nStack trace (0 frames):\r\n\r\n";

/** A file's text, or nothing when there is no file. */
inline std::optional<juce::String> contentOf (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    return file.loadFileAsString();
}
} // namespace LogFixtures
