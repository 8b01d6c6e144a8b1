#pragma once

#include <juce_core/juce_core.h>

/** The video files the program takes, by extension. */
struct VideoFormats
{
    /** ".mp4" and ".mov", lower case with their dot, in this order. */
    static const juce::StringArray& getSupportedExtensions();

    /** The file chooser's patterns: "*" before each extension, joined by ", ". */
    static juce::String getFileChooserWildcard();

    /** Whether the path, in lower case, ends with one of the extensions. */
    static bool isSupportedFile (juce::String const& path);
};
