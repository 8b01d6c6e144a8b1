#include "TemporaryFolder.h"
#include "services/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
         + folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*");
}

/** Runs the writer in a child whose files may not grow past limitBytes; returns its exit code. */
int writeInChildWithSizeLimit (const juce::File& target, const std::string& content, rlim_t limitBytes)
{
    const auto pid = ::fork();
    if (pid == 0)
    {
        std::signal (SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing
        const rlimit limit { limitBytes, limitBytes };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        _exit (AtomicFileWriter::writeText (target, content).wasOk() ? 0 : 1);
    }

    int status = 0;
    ::waitpid (pid, &status, 0);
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
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}

TEST (AtomicFileWriter, aWriteThatFailsPartWayLeavesTheOldFileByteIdentical)
{
    TemporaryFolder temp;
    const auto target = temp.getChildFile ("project.mdrz");
    const std::string original (1000, 'a');
    ASSERT_TRUE (AtomicFileWriter::writeText (target, original).wasOk());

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
    occupied.getChildFile ("inner").create();
    const auto renameResult = AtomicFileWriter::writeText (occupied, juce::String ("x"));
    EXPECT_TRUE (renameResult.failed());
    EXPECT_TRUE (occupied.isDirectory());
    EXPECT_EQ (filesIn (temp.getFolder()), 1);
}
