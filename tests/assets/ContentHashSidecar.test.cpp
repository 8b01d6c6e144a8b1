/*
 * Pins down the small JSON record kept beside an asset, which holds its content hash and size, and
 * how it decides whether the asset must be fetched again. The tests cover where the record lies,
 * how isValid() and isUpToDate() judge file and record together, and what write() produces or
 * declines to produce. The two judgements share their rules except where no record exists:
 * isValid() then wants proof, while isUpToDate() accepts a file that has content.
 */
#include "AssetFixtures.h"
#include "TemporaryFolder.h"
#include "assets/ContentHashSidecar.h"

#include <gtest/gtest.h>

#include <optional>

using namespace AssetFixtures;

namespace
{
// Its length of 12 is the fileSize that the matching records state; changing the text means
// changing those numbers too.
const std::string twelveBytes = "0123456789ab";
} // namespace

TEST (ContentHashSidecar, liesBesideTheFileWithTheHashExtension)
{
    // The folder need not exist, since only paths are compared.
    const juce::File folder ("/assets/101");

    EXPECT_EQ (ContentHashSidecar::getSidecarFile (folder.getChildFile ("Kick 01.wav")), folder.getChildFile ("Kick 01.hash"));
    EXPECT_EQ (ContentHashSidecar::getSidecarFile (folder.getChildFile ("noextension")), folder.getChildFile ("noextension.hash"));
    // Only the last extension is replaced, so a.b.flac gives a.b.hash and not a.hash.
    EXPECT_EQ (ContentHashSidecar::getSidecarFile (folder.getChildFile ("a.b.flac")), folder.getChildFile ("a.b.hash"));
    // Files that differ only in extension share one sidecar, so a record written for one is also
    // consulted for the other.
    EXPECT_EQ (ContentHashSidecar::getSidecarFile (folder.getChildFile ("pad.flac")),
               ContentHashSidecar::getSidecarFile (folder.getChildFile ("pad.json")));
}

TEST (ContentHashSidecar, validityAndUpToDateness)
{
    struct Case
    {
        const char* description;
        std::optional<std::string> file;    // nullopt: no file
        std::optional<std::string> sidecar; // nullopt: no sidecar
        std::string expectedHash;
        bool valid;
        bool upToDate;
    };

    // Hashes compare without regard to letter case, and a size of 12.9 is cut to 12 and matches,
    // while 13 does not. A record that exists but cannot be used fails both checks, unlike an
    // absent one. Without an expected hash the record is not read, yet the file must still have
    // content. An empty file fails even against a record stating size 0.
    const Case cases[] = {
        { "matching sidecar", twelveBytes, R"({"contentHash":"abc","fileSize":12})", "abc", true, true },
        { "hash in other letter case", twelveBytes, R"({"contentHash":"ABC","fileSize":12})", "abc", true, true },
        { "size one byte off", twelveBytes, R"({"contentHash":"abc","fileSize":13})", "abc", false, false },
        { "other hash", twelveBytes, R"({"contentHash":"abd","fileSize":12})", "abc", false, false },
        { "fractional size truncated", twelveBytes, R"({"contentHash":"abc","fileSize":12.9})", "abc", true, true },
        { "extra members ignored", twelveBytes, R"({"x":[1],"contentHash":"abc","fileSize":12})", "abc", true, true },
        { "no sidecar: trusted", twelveBytes, std::nullopt, "abc", false, true },
        { "sidecar holds an array", twelveBytes, "[]", "abc", false, false },
        { "numeric hash", twelveBytes, R"({"contentHash":5,"fileSize":12})", "abc", false, false },
        { "empty recorded hash", twelveBytes, R"({"contentHash":"","fileSize":12})", "abc", false, false },
        { "missing recorded hash", twelveBytes, R"({"fileSize":12})", "abc", false, false },
        { "missing size", twelveBytes, R"({"contentHash":"abc"})", "abc", false, false },
        { "size out of range", twelveBytes, R"({"contentHash":"abc","fileSize":1e300})", "abc", false, false },
        { "not JSON", twelveBytes, "{\"contentHash\":\"abc\",", "abc", false, false },
        { "nested too deeply", twelveBytes, R"({"x":)" + std::string (1000, '[') + std::string (1000, ']') + R"(,"contentHash":"abc","fileSize":12})", "abc", false, false },
        { "empty sidecar", twelveBytes, "", "abc", false, false },
        { "no hash expected: sidecar not consulted", twelveBytes, "[]", "", true, true },
        { "empty file, no hash expected", "", std::nullopt, "", false, false },
        { "empty file, no sidecar", "", std::nullopt, "abc", false, false },
        { "empty file, matching sidecar", "", R"({"contentHash":"abc","fileSize":0})", "abc", false, false },
        { "missing file", std::nullopt, R"({"contentHash":"abc","fileSize":12})", "abc", false, false },
    };

    TemporaryFolder folder;
    int index = 0;

    for (const auto& c : cases)
    {
        // Every case uses the same file name, so without a folder of its own it would find the
        // sidecar of the case before.
        const auto file = folder.getChildFile (juce::String (index++)).getChildFile ("Kick 01.wav");
        file.getParentDirectory().createDirectory();

        // An absent value leaves the path empty, whereas an empty string creates a file of zero
        // bytes; the table has rows for both.
        if (c.file)
            writeFile (file, *c.file);

        if (c.sidecar)
            writeFile (ContentHashSidecar::getSidecarFile (file), *c.sidecar);

        EXPECT_EQ (ContentHashSidecar::isValid (file, c.expectedHash), c.valid) << c.description;
        EXPECT_EQ (ContentHashSidecar::isUpToDate (file, c.expectedHash), c.upToDate) << c.description;
    }
}

TEST (ContentHashSidecar, aFolderInPlaceOfTheSidecarCountsAsNone)
{
    TemporaryFolder folder;
    const auto file = writeFile (folder.getChildFile ("a.wav"), twelveBytes);
    // Something exists at the sidecar's path but it is not a file, so the verdicts must equal
    // those of the row without a sidecar.
    ContentHashSidecar::getSidecarFile (file).createDirectory();

    EXPECT_FALSE (ContentHashSidecar::isValid (file, "abc"));
    EXPECT_TRUE (ContentHashSidecar::isUpToDate (file, "abc"));
}

TEST (ContentHashSidecar, writeRecordsTheHashAndSizeCompactly)
{
    TemporaryFolder folder;
    const auto file = writeFile (folder.getChildFile ("a.wav"), twelveBytes);
    const auto sidecar = ContentHashSidecar::getSidecarFile (file);
    // A stale record is put in place first, so the test also shows that write() replaces it
    // instead of appending or keeping it.
    writeFile (sidecar, R"({"contentHash":"old","fileSize":3})");

    ContentHashSidecar::write (file, "abc");

    // The text is compared exactly: key order and the absence of spaces are part of the
    // expectation, and 12 is taken from the file itself.
    EXPECT_EQ (sidecar.loadFileAsString(), R"({"contentHash":"abc","fileSize":12})");
    EXPECT_TRUE (ContentHashSidecar::isValid (file, "ABC"));

    // The file grows from 12 to 16 bytes while the record still says 12, so the size alone reveals
    // the change although the hash matches.
    writeFile (file, twelveBytes + "more");
    EXPECT_FALSE (ContentHashSidecar::isUpToDate (file, "abc"));
}

TEST (ContentHashSidecar, writeMakesNothingWithoutAHashOrAFile)
{
    TemporaryFolder folder;
    const auto file = writeFile (folder.getChildFile ("a.wav"), twelveBytes);
    const auto directory = folder.getChildFile ("folder.wav");
    directory.createDirectory();

    // Four calls that must leave no trace: no hash, no file, a directory and an empty path. A
    // record without a hash would fail later checks, whereas no record lets a file with content
    // count as up to date.
    ContentHashSidecar::write (file, "");
    ContentHashSidecar::write (folder.getChildFile ("missing.wav"), "abc");
    ContentHashSidecar::write (directory, "abc");
    ContentHashSidecar::write (juce::File(), "abc");

    EXPECT_FALSE (ContentHashSidecar::getSidecarFile (file).exists());
    EXPECT_FALSE (folder.getChildFile ("missing.hash").exists());
    EXPECT_FALSE (folder.getChildFile ("folder.hash").exists());
}
