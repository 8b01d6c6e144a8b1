#include "engine/AudioFormatManagerSingleton.h"

#include <gtest/gtest.h>

TEST (AudioFormatManagerSingleton, isOneManagerWithTheBasicFormats)
{
    auto& manager = AudioFormatManagerSingleton::getInstance();
    EXPECT_EQ (&manager, &AudioFormatManagerSingleton::getInstance());

    for (const auto* extension : { ".wav", ".aiff", ".flac", ".ogg", ".mp3" })
        EXPECT_NE (manager.findFormatForFileExtension (extension), nullptr) << extension;
}
