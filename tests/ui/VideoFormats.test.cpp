/*
 * Pins down which video formats the file chooser offers, in which order, and which file names are
 * accepted.
 */
#include "ui/VideoFormats.h"

#include <gtest/gtest.h>

TEST (VideoFormats, ChooserPatternListsMp4ThenMov)
{
    EXPECT_EQ (VideoFormats::getFileChooserWildcard(), "*.mp4, *.mov");
    EXPECT_EQ (VideoFormats::getSupportedExtensions(), juce::StringArray ({ ".mp4", ".mov" }));
}

TEST (VideoFormats, AcceptsOnlyNamesEndingInAnExtensionInAnyCase)
{
    // The refused names have another extension, something after it (a space, ".txt"), no dot
    // before it, or no text at all.
    const std::pair<const char*, bool> cases[] = {
        { "/videos/beach.mp4", true },
        { "/videos/Beach.MOV", true },
        { "holiday.final.v2.Mp4", true },
        { "clip.mOv", true },
        { "clip.avi", false },
        { "clip.mp4 ", false },
        { "clip.mp4.txt", false },
        { "clipmp4", false },
        { "", false },
    };

    for (const auto& [path, supported] : cases)
        EXPECT_EQ (VideoFormats::isSupportedFile (path), supported) << path;
}
