#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** One file of a generated demo Sound Universe. */
struct DemoUniverseFile
{
    /** Inside the assets folder, "/"-separated, e.g. "101/A_drums_kick_1.wav" or "logo.wav". */
    juce::String relativePath;
    juce::File file;
    juce::int64 size = 0;
    /** SHA-256 of the bytes, lower-case hex. */
    std::string sha256;
};
