/*
 * Checks the decisions made before an exported video is written: whether the volume has room, what
 * the file will be called, and whether writing it would hit the source or some other file. The
 * first two are checked on plain values, without touching the disk. The last two use real files
 * and links in a temporary folder.
 */
#include "editor/ExportDestination.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST (ExportDestination, anExportNeedsOneGibibyteFreeUnlessTheVolumeCannotTell)
{
    // The limit is 1024 * 1024 * 1024 = 1073741824 bytes: exactly that is enough, one byte less is
    // not. -1 means the free space is unknown and is accepted, whereas a known 0 is refused.
    const std::pair<juce::int64, bool> cases[] = {
        { 0, false },
        { 1073741823, false },
        { 1073741824, true },
        { 500'000'000'000, true },
        { -1, true },
    };

    for (const auto& [freeBytes, accepted] : cases)
        EXPECT_EQ (ExportDestination::hasRoomForExport (freeBytes), accepted) << freeBytes;
}

TEST (ExportDestination, theCopyKeepsTheSourcesExtensionAsTheSourceWritesIt)
{
    const juce::File folder ("/exports");
    struct Case
    {
        const char* chosen;
        const char* source;
        const char* expected;
    };
    // An extension that differs from the source's just in case stays as chosen, so "Beach.MOV" is
    // kept for a .mov source. Otherwise the last extension alone is replaced, leaving ".v2" in the
    // name, and a source without an extension removes the chosen one.
    const Case cases[] = {
        { "Beach.mp4", "/videos/Beach.mov", "Beach.mov" },
        { "Beach.MOV", "/videos/Beach.mov", "Beach.MOV" },
        { "Beach.mov", "/videos/Beach.MOV", "Beach.mov" },
        { "Beach", "/videos/Beach.mov", "Beach.mov" },
        { "Beach.mp4", "/videos/Beach", "Beach" },
        { "Beach - Calm.v2.mp4", "/videos/Beach.m4v", "Beach - Calm.v2.m4v" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ExportDestination::withSourceExtension (folder.getChildFile (c.chosen), juce::File (c.source)),
            folder.getChildFile (c.expected))
            << c.chosen << " for " << c.source;
}

TEST (ExportDestination, oneFileIsRecognisedUnderEveryNameItHas)
{
    TemporaryFolder temp;
    const auto video = temp.getChildFile ("Beach.mov");
    const auto other = temp.getChildFile ("Other.mov");
    ASSERT_TRUE (video.replaceWithText ("picture"));
    ASSERT_TRUE (other.replaceWithText ("picture"));

    const auto linkedFolder = temp.getChildFile ("linked");
    // The link leads back to the folder it lies in, so linked/Beach.mov is a second path to the
    // same video.
    ASSERT_EQ (::symlink (temp.getFolder().getFullPathName().toRawUTF8(), linkedFolder.getFullPathName().toRawUTF8()), 0);
    const auto hardLink = temp.getChildFile ("hard.mov");
    // A hard link is a second name for the same file with no link to resolve, so comparing
    // resolved paths would not recognise it.
    ASSERT_EQ (::link (video.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE (ExportDestination::isSameFile (video, video));
    EXPECT_TRUE (ExportDestination::isSameFile (linkedFolder.getChildFile ("Beach.mov"), video));
    EXPECT_TRUE (ExportDestination::isSameFile (hardLink, video));
    EXPECT_FALSE (ExportDestination::isSameFile (other, video)) << "same content, another file";
    // A file that does not exist is not the same as anything, not even under an identical path.
    EXPECT_FALSE (ExportDestination::isSameFile (temp.getChildFile ("missing.mov"), temp.getChildFile ("missing.mov")));
}

TEST (ExportDestination, aRenamedDestinationAsksAgainOnlyWhenItWouldReplaceAnotherFile)
{
    TemporaryFolder temp;
    const auto existing = temp.getChildFile ("Beach.mov");
    ASSERT_TRUE (existing.replaceWithText ("an earlier export"));

    // The user chose Beach.mp4 (and was asked only about that name).
    EXPECT_TRUE (ExportDestination::replacesAnotherFile (temp.getChildFile ("Beach.mp4"), existing));
    EXPECT_FALSE (ExportDestination::replacesAnotherFile (existing, existing)) << "the chooser asked about this one";
    // The names differ here too, but New.mov does not exist, so nothing would be replaced.
    EXPECT_FALSE (ExportDestination::replacesAnotherFile (temp.getChildFile ("New.mp4"), temp.getChildFile ("New.mov")));
}
