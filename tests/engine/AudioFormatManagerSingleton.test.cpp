#include "engine/AudioFormatManagerSingleton.h"
#include "media/FfmpegMp3AudioFormat.h"

#include <gtest/gtest.h>

TEST (AudioFormatManagerSingleton, isOneManagerWithTheBasicFormats)
{
    auto& manager = AudioFormatManagerSingleton::getInstance();
    EXPECT_EQ (&manager, &AudioFormatManagerSingleton::getInstance());

    for (const auto* extension : { ".wav", ".aiff", ".flac", ".ogg", ".mp3" })
        EXPECT_NE (manager.findFormatForFileExtension (extension), nullptr) << extension;

    // MP3 goes through FFmpeg alone: JUCE's reader gets MPEG-2 lengths and gapless trimming wrong.
    EXPECT_NE (dynamic_cast<FfmpegMp3AudioFormat*> (manager.findFormatForFileExtension (".mp3")), nullptr);
    EXPECT_EQ (manager.getNumKnownFormats(), 5);
}
