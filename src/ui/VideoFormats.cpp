/*
 * Derives both the chooser's patterns and the file check from one list, so an extension added
 * there reaches both.
 */
#include "ui/VideoFormats.h"

const juce::StringArray& VideoFormats::getSupportedExtensions()
{
    static const juce::StringArray extensions{ ".mp4", ".mov" };
    return extensions;
}

juce::String VideoFormats::getFileChooserWildcard()
{
    juce::StringArray patterns;

    for (const auto& extension : getSupportedExtensions())
        patterns.add ("*" + extension);

    return patterns.joinIntoString (", ");
}

bool VideoFormats::isSupportedFile (juce::String const& path)
{
    // Only the path is lowered, so the list must stay lower case: "CLIP.MP4" matches ".mp4".
    const auto lower = path.toLowerCase();

    for (const auto& extension : getSupportedExtensions())
        if (lower.endsWith (extension))
            return true;

    return false;
}
