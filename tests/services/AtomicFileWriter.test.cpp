/*
 * Exercises a writer that puts new content in a hidden temporary file beside the target and
 * renames it over the target, so a failure leaves the old file whole. The failures are real ones:
 * a file size limit set in a child process, a missing folder, a folder in the target's place and a
 * child killed in mid-write. Several tests also count the folder's entries, since a forgotten
 * temporary file shows up there. The last test removes such leftovers by name and checks that near
 * misses survive.
 */
#include "TemporaryFolder.h"
#include "services/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Hidden entries are counted apart from visible ones, so none is counted twice. The writer's
// temporary names start with a dot, so the first count alone would miss them.
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
         + folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*");
}

/** Runs the writer in a child whose files may not grow past limitBytes; returns its exit code. */
int writeInChildWithSizeLimit (const juce::File& target, const std::string& content, rlim_t limitBytes)
{
    // The fork confines the ignored signal and the size limit to the child; set in the test
    // process they would last and hamper later writes.
    const auto pid = ::fork();
    if (pid == 0)
    {
        std::signal (SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing
        const rlimit limit { limitBytes, limitBytes };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        // _exit leaves at once, without running the test program's exit handlers or flushing its
        // buffered output a second time.
        _exit (AtomicFileWriter::writeText (target, content).wasOk() ? 0 : 1);
    }

    int status = 0;
    ::waitpid (pid, &status, 0);
    // -1 means the child did not exit by itself, which a caller can tell from 1, a failure the
    // writer reported.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}
} // namespace

TEST (AtomicFileWriter, replacesContentAndKeepsPermissions)
{
    TemporaryFolder temp;
    const auto target = temp.getChildFile ("project.mdrz");

    ASSERT_TRUE (AtomicFileWriter::writeText (target, juce::String ("first")).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "first");

    ::chmod (target.getFullPathName().toRawUTF8(), 0600);
    ASSERT_TRUE (AtomicFileWriter::writeText (target, std::string ("second, longer")).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "second, longer");

    struct stat info {};
    ::stat (target.getFullPathName().toRawUTF8(), &info);
    // The second write brings a new file into place, so mode 0600 survives only if the writer
    // carries it over. The mask drops the file type bits from st_mode.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}

TEST (AtomicFileWriter, aWriteThatFailsPartWayLeavesTheOldFileByteIdentical)
{
    TemporaryFolder temp;
    const auto target = temp.getChildFile ("project.mdrz");
    const std::string original (1000, 'a');
    ASSERT_TRUE (AtomicFileWriter::writeText (target, original).wasOk());

    // 100000 bytes against a limit of 4096: the write starts and then breaks off part way.
    const std::string bigger (100000, 'b');
    EXPECT_EQ (writeInChildWithSizeLimit (target, bigger, 4096), 1);

    juce::MemoryBlock after;
    target.loadFileAsData (after);
    EXPECT_EQ (after.toString().toStdString(), original);
    EXPECT_EQ (filesIn (temp.getFolder()), 1) << "the temporary file must be removed";
}

TEST (AtomicFileWriter, failuresAreReportedAndTouchNothing)
{
    TemporaryFolder temp;

    const auto inMissingFolder = temp.getChildFile ("missing").getChildFile ("file.json");
    const auto missingResult = AtomicFileWriter::writeText (inMissingFolder, juce::String ("x"));
    EXPECT_TRUE (missingResult.failed());
    EXPECT_TRUE (missingResult.getErrorMessage().contains ("Cannot create"));

    // A folder cannot be replaced by a file: the rename fails after a complete write.
    const auto occupied = temp.getChildFile ("occupied");
    // create also makes the parent folder. inner sits a level below, so the count of 1 further
    // down is the folder occupied alone, with no temporary file left.
    occupied.getChildFile ("inner").create();
    const auto renameResult = AtomicFileWriter::writeText (occupied, juce::String ("x"));
    EXPECT_TRUE (renameResult.failed());
    EXPECT_TRUE (occupied.isDirectory());
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}

TEST (AtomicFileWriter, temporaryNamesKeepTheExtensionAndFitInAFolderEntry)
{
    const auto folder = juce::File ("/any");
    const auto longStem = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 126); // 252 bytes

    struct Case
    {
        juce::String name;
        int n;
        juce::String expected;
    };
    // In the last case the dot and .tmp-12.wav take 12 of the 255 bytes a name may have. 121
    // two-byte characters fill 242 of the other 243, for 254 in all; a 122nd would not fit.
    const Case cases[] = {
        { "Beach - Calm.mov", 1, ".Beach - Calm.tmp-1.mov" },
        { "project.mdrz", 12, ".project.tmp-12.mdrz" },
        { "no extension", 1, ".no extension.tmp-1" },
        { longStem + ".wav", 12, "." + longStem.substring (0, 121) + ".tmp-12.wav" }, // 243 bytes left: cut between characters
    };

    for (const auto& c : cases)
    {
        const auto name = AtomicFileWriter::temporaryName (folder.getChildFile (c.name), c.n);
        EXPECT_EQ (name, c.expected) << c.name;
        EXPECT_LE (name.getNumBytesAsUTF8(), 255u);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name.toRawUTF8(), (int) name.getNumBytesAsUTF8()));
    }
}

TEST (AtomicFileWriter, aTargetWithTheLongestNameAllowedIsWritten)
{
    TemporaryFolder temp;
    // 251 + 4 = 255 bytes, the longest name allowed, so the temporary name has to shorten the stem
    // instead of adding to it.
    const auto target = temp.getChildFile (juce::String::repeatedString ("n", 251) + ".wav");

    ASSERT_TRUE (AtomicFileWriter::writeText (target, juce::String ("content")).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "content");
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}

TEST (AtomicFileWriter, aReservedSiblingIsRenamedOverTheTargetOnlyWhenReplaced)
{
    TemporaryFolder temp;
    const auto target = temp.getChildFile ("Beach.mov");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto first = AtomicFileWriter::createTemporarySibling (target);
    const auto second = AtomicFileWriter::createTemporarySibling (target);
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_NE (first, second) << "a reserved name is never handed out twice";
    EXPECT_EQ (first.getFileExtension(), ".mov");
    EXPECT_EQ (first.getParentDirectory(), temp.getFolder());
    EXPECT_EQ (target.loadFileAsString(), "old");

    ASSERT_TRUE (first.replaceWithText ("new"));
    ASSERT_TRUE (AtomicFileWriter::replace (target, first).wasOk());
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_FALSE (first.exists());

    // The second sibling is a real file on disk and would make the final count 2.
    second.deleteFile();
    const auto gone = temp.getChildFile ("gone.mov");
    EXPECT_TRUE (AtomicFileWriter::replace (target, gone).failed());
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}

TEST (AtomicFileWriter, leftoversOfKilledWritesOfOneTargetAreRemovedAndNothingElse)
{
    TemporaryFolder temp;
    const auto target = temp.getChildFile ("holiday.mdrz");
    const auto longTarget = temp.getChildFile (juce::String::repeatedString ("n", 251) + ".mdrz");

    // A write killed after its first bytes, as a crash or a kill during a save leaves it.
    const auto pid = ::fork();
    if (pid == 0)
        AtomicFileWriter::write (target, [] (int fd)
            {
                // This goes straight to the descriptor, so the bytes are in the file when SIGKILL
                // strikes. The kill comes inside the callback, before the writer can rename or
                // clean up.
                [[maybe_unused]] const auto written = ::write (fd, "{\"sect", 6);
                ::raise (SIGKILL);
                return true; });

    int status = 0;
    ::waitpid (pid, &status, 0);
    ASSERT_TRUE (WIFSIGNALED (status));
    ASSERT_TRUE (temp.getChildFile (".holiday.tmp-1.mdrz").existsAsFile());

    // Numbers up to 1000 count as leftovers, so 1000 goes and 1001 stays. Other kept names miss
    // the pattern by a leading zero, no number, a further suffix, another extension, no leading
    // dot or another stem.
    const juce::String removed[] = { ".holiday.tmp-2.mdrz", ".holiday.tmp-1000.mdrz" };
    const juce::String kept[] = {
        "holiday.mdrz", ".holiday.tmp-1001.mdrz", ".holiday.tmp-01.mdrz", ".holiday.tmp-.mdrz", ".holiday.tmp-1.mdrz.bak",
        ".holiday.tmp-1.wav", "holiday.tmp-1.mdrz", ".holidays.tmp-1.mdrz", ".other.tmp-1.mdrz", AtomicFileWriter::temporaryName (longTarget, 1)
    };
    // Written in place: the framework's own writer would need a longer name beside the longest.
    const auto place = [&temp] (const juce::String& name)
    { return juce::FileOutputStream (temp.getChildFile (name)).writeText ("partial", false, false, nullptr); };
    for (const auto& name : removed)
        ASSERT_TRUE (place (name)) << name;
    for (const auto& name : kept)
        ASSERT_TRUE (place (name)) << name;

    // Names the writer could have made, but not as files it made.
    const auto folder = temp.getChildFile (".holiday.tmp-3.mdrz");
    ASSERT_TRUE (folder.createDirectory());
    const auto link = temp.getChildFile (".holiday.tmp-4.mdrz");
    ASSERT_TRUE (temp.getChildFile ("holiday.mdrz").createSymbolicLink (link, true));

    AtomicFileWriter::removeLeftovers (target);

    EXPECT_FALSE (temp.getChildFile (".holiday.tmp-1.mdrz").exists());
    for (const auto& name : removed)
        EXPECT_FALSE (temp.getChildFile (name).exists()) << name;
    for (const auto& name : kept)
        EXPECT_TRUE (temp.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (link.isSymbolicLink());
}
