/*
 * Checks how a text is judged to be a plain file name, how such a name resolves inside a folder
 * and what deleting a stale file may remove. The name rules run on plain strings, while the
 * deletion test works on real entries in a TemporaryFolder. A refused name shows up as an empty
 * juce::File rather than as an error.
 */
#include "TemporaryFolder.h"
#include "assets/AssetFileName.h"

#include <gtest/gtest.h>

TEST (AssetFileName, onlySinglePlainNamesArePlain)
{
    // 255 characters pass and 256 fail, and the prefix .part- is refused while .part elsewhere is
    // not. The explicit length 3 keeps the NUL inside the name, which would otherwise end after
    // the a.
    const std::pair<std::string, bool> cases[] = {
        { "Kick 01.wav", true },
        { "...", true },
        { ".hidden", true },
        { ".part", true },
        { "Kick.part.wav", true },
        { ".part-Kick.wav", false },
        { "~", true },
        { "\xc3\xa9t\xc3\xa9.wav", true },
        { std::string (255, 'a'), true },
        { std::string (256, 'a'), false },
        { "", false },
        { ".", false },
        { "..", false },
        { "../canary.txt", false },
        { "a/b.wav", false },
        { "/etc/passwd", false },
        { "a\\b.wav", false },
        { "..\\canary.txt", false },
        { "a\nb.wav", false },
        { std::string ("a\0b", 3), false },
        { "a\x7f.wav", false },
    };

    for (const auto& [name, plain] : cases)
        EXPECT_EQ (AssetFileName::isPlain (name), plain) << "[" << name << "]";
}

TEST (AssetFileName, resolvesOnlyToDirectChildrenOfTheFolder)
{
    TemporaryFolder root;
    const auto folder = root.getChildFile ("Assets").getChildFile ("101");

    EXPECT_EQ (AssetFileName::resolve (folder, "a.wav"), folder.getChildFile ("a.wav"));
    // JUCE takes a leading ~ for a home folder on POSIX systems, so the parent shows that the name
    // stayed a child.
    EXPECT_EQ (AssetFileName::resolve (folder, "~root").getParentDirectory(), folder);

    for (const auto* name : { "../a.wav", "..", "/tmp/a.wav", "", "x/../../a.wav" })
        EXPECT_EQ (AssetFileName::resolve (folder, name), juce::File()) << name;

    EXPECT_EQ (AssetFileName::resolve (juce::File(), "a.wav"), juce::File());
}

TEST (AssetFileName, aStaleFileIsDeletedButNeverAFolderInItsPlace)
{
    TemporaryFolder root;
    const auto file = root.getChildFile ("stale.wav");
    const auto folder = root.getChildFile ("1");
    ASSERT_TRUE (file.create().wasOk() && folder.createDirectory().wasOk());

    EXPECT_TRUE (AssetFileName::deleteStaleFile (file));
    EXPECT_FALSE (file.exists());
    // A file that is already gone counts as deleted.
    EXPECT_TRUE (AssetFileName::deleteStaleFile (file));

    EXPECT_FALSE (AssetFileName::deleteStaleFile (folder));
    EXPECT_TRUE (folder.isDirectory());
}
