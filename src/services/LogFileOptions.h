#pragma once

#include <juce_core/juce_core.h>

/** Where the log file lives inside the "Logs" folder and the line a fresh log starts with. */
struct LogFileOptions
{
    juce::String fileName { "Log.txt" };
    juce::String header { "MELODRIFT - Log File" };
};
