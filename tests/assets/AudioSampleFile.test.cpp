/*
 * Checks that an audio file is accepted or refused by its first bytes, measured against what its
 * extension promises. A table pairs names with contents, writes each to disk and compares the
 * verdict; a second test covers paths that are not regular files.
 */
#include "AssetFixtures.h"
#include "TemporaryFolder.h"
#include "assets/AudioSampleFile.h"

#include <gtest/gtest.h>

using namespace AssetFixtures;

namespace
{
// Built by count because a string literal with embedded zeros would be cut at the first one.
std::string zeros (size_t count) { return std::string (count, '\0'); }
const std::string mpegSync = bytes ({ 0xff, 0xfb });
} // namespace

TEST (AudioSampleFile, judgesTheHeadByTheExtension)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool valid;
    };

    // An MP3 without an ID3 tag needs a frame sync within the first 256 bytes: at offset 254 both
    // bytes still fit, at 256 they are too late. In 0xdf the third-highest bit is clear, so 0xff
    // 0xdf is no sync. A name without extension makes no promise, so even blank text passes.
    const Case cases[] = {
        { "a.wav", wavHead(), true },
        { "a.WAV", wavHead(), true },
        { "a.Wav", wavHead(), true },
        { "a.wav", "", false },
        { "a.wav", wavHead (11).substr (0, 11), false },
        { "a.wav", "  " + wavHead(), false },
        { "a.wav", "\n<!DOCTYPE html><html></html>", false },
        { "a.wav", "<?XML version=\"1.0\"?>", false },
        { "a.wav", " \n\t\r ", false },
        { "a.wav", "RIFF" + zeros (4) + "AVI ", false },
        { "a.m4a", "\n<!DOCTYPE html>", false },
        { "a.m4a", zeros (3) + bytes ({ 0x20 }) + "ftypM4A ", true },
        { "blank", " \n\t\r ", true },
        { "a.flac", "fLaC" + zeros (30), true },
        { "a.flac", "fLa", false },
        { "a.ogg", "OggS" + zeros (20), true },
        { "a.ogg", "OggT" + zeros (20), false },
        { "a.aiff", "FORM" + zeros (4) + "AIFC", true },
        { "a.aif", "FORM" + zeros (4) + "AIFF", true },
        { "a.aiff", "FORM" + zeros (4) + "WAVE", false },
        { "a.mp3", "ID3" + zeros (10), true },
        { "a.mp3", "ID", false },
        { "a.mp3", zeros (200) + mpegSync + zeros (50), true },
        { "a.mp3", zeros (254) + mpegSync, true },
        { "a.mp3", zeros (256) + mpegSync, false },
        { "a.mp3", zeros (100) + bytes ({ 0xff, 0xdf }), false },
    };

    TemporaryFolder folder;
    int index = 0;

    for (const auto& c : cases)
    {
        // A folder per case keeps a.wav and a.WAV apart on file systems that ignore letter case.
        const auto file = writeFile (folder.getChildFile (juce::String (index++)).getChildFile (c.name), c.content);
        EXPECT_EQ (AudioSampleFile::isValid (file), c.valid) << c.name << " case " << index - 1;
    }
}

TEST (AudioSampleFile, rejectsWhatIsNotAFile)
{
    TemporaryFolder folder;
    // The name alone would pass as audio, so the refusal must come from it being a directory.
    const auto directory = folder.getChildFile ("folder.wav");
    directory.createDirectory();

    EXPECT_FALSE (AudioSampleFile::isValid (directory));
    EXPECT_FALSE (AudioSampleFile::isValid (folder.getChildFile ("missing.wav")));
    EXPECT_FALSE (AudioSampleFile::isValid (juce::File()));
}
