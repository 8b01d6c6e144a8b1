/*
 * Checks the file handling beneath the log: opening it, appending to it and saving what a crashed
 * run left in it. Opening looks at the previous log first; if that holds more than a header, it is
 * appended to the kept copy, and only when this has worked is the log reset to its header line.
 * Appending needs an opened log, and a storage opens once. The disk errors are real ones, brought
 * about by folders in the way and by a child process with a file size limit.
 */
#include "services/LogFileStorage.h"
#include "LogFixtures.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace LogFixtures;

namespace
{
// The storage adds the line end itself: these 20 characters become the 22 of headerLine, well
// within the 32 that still count as a clean log.
const juce::String header ("MELODRIFT - Log File");

juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

// An optional without a value stands for a file that does not exist, which is not the same as an
// empty file.
struct OpeningCase
{
    const char* name;
    std::optional<juce::String> previousLog;
    std::optional<juce::String> previousKeptCopy;
    std::optional<juce::String> expectedKeptCopy;
};
} // namespace

TEST (LogFileStorage, openingKeepsOnlyLogsThatHoldMoreThanTheirHeader)
{
    const auto report = crashedLog;
    // The limit counts characters, not bytes: 32 two-byte characters fill 64 bytes and are still
    // dropped, while 33 plain ones in 33 bytes are kept. A new report goes behind an unsent copy,
    // and a clean log leaves that copy as it was.
    const OpeningCase cases[] = {
        { "no previous log", std::nullopt, std::nullopt, std::nullopt },
        { "clean previous log", headerLine, std::nullopt, std::nullopt },
        { "32 characters", repeated ("x", 32), std::nullopt, std::nullopt },
        { "33 characters", repeated ("x", 33), std::nullopt, repeated ("x", 33) },
        { "32 two-byte characters", repeated (juce::String::fromUTF8 ("\xc3\xa9"), 32), std::nullopt, std::nullopt },
        { "33 two-byte characters", repeated (juce::String::fromUTF8 ("\xc3\xa9"), 33), std::nullopt,
            repeated (juce::String::fromUTF8 ("\xc3\xa9"), 33) },
        { "crashed log", report, std::nullopt, report },
        { "crashed log beside an unsent copy", report, juce::String ("older\r\n"), "older\r\n" + report },
        { "clean log beside an unsent copy", headerLine, juce::String ("older\r\n"), juce::String ("older\r\n") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder temp;
        const auto log = temp.getChildFile ("Logs").getChildFile ("Log.txt");
        const auto kept = temp.getChildFile ("Logs").getChildFile ("Log.lastCrash.txt");
        if (c.previousLog)
        {
            // create() also makes the missing Logs folder, which replaceWithText() relies on.
            ASSERT_TRUE (log.create().wasOk() && log.replaceWithText (*c.previousLog));
        }
        if (c.previousKeptCopy)
        {
            ASSERT_TRUE (kept.create().wasOk() && kept.replaceWithText (*c.previousKeptCopy));
        }

        LogFileStorage storage (log, header);
        EXPECT_TRUE (storage.open());

        EXPECT_EQ (contentOf (log), std::optional<juce::String> (headerLine));
        EXPECT_EQ (contentOf (kept), c.expectedKeptCopy);
    }
}

/** Opens the storage in a child process whose files may not grow beyond `sizeLimit` bytes, so that
    writing the kept copy fails part-way as on a full disk. */
void openWithFileSizeLimit (LogFileStorage& storage, rlim_t sizeLimit)
{
    // The limit applies to a whole process, so it is set in a child to leave the test program's
    // own files alone. The child works on a copy of the storage object; what the parent sees
    // afterwards is only the change on disk.
    const auto child = ::fork();
    if (child == 0)
    {
        ::signal (SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of killing
        // the child.
        const rlimit limit { sizeLimit, sizeLimit };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        // The result is not looked at here; the caller judges the files. _exit() then ends the
        // child without running the exit handlers and static destructors it shares with the test
        // program.
        storage.open();
        ::_exit (0);
    }

    // The exit status shows only that the child got through open() without crashing.
    int status = -1;
    ASSERT_GT (child, 0);
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
}

// The order of work matters here: were the log reset before its copy was complete, the report
// would be gone.
TEST (LogFileStorage, aCrashedLogThatCannotBeCopiedWholeIsNotLost)
{
    const auto report = crashedLog;
    const juce::String older ("older\r\n");

    struct Case
    {
        const char* name;
        std::function<void (const juce::File& kept)> arrange;
        std::function<void (LogFileStorage&)> open;
        std::function<void (const juce::File& kept)> check;
    };
    // In the second case the copy starts with the 7 bytes of "older\r\n" and may grow to 17, so at
    // most 10 of the report's 63 bytes fit. Those must be taken away again, leaving the copy as it
    // was.
    const Case cases[] = {
        { "the copy cannot be opened",
          [] (const juce::File& kept) { ASSERT_TRUE (kept.createDirectory().wasOk()); },
          [] (LogFileStorage& storage) { EXPECT_TRUE (storage.open()); },
          [] (const juce::File& kept) { EXPECT_TRUE (kept.isDirectory()); } },
        { "the disk fills while copying",
          [&] (const juce::File& kept) { ASSERT_TRUE (kept.replaceWithText (older)); },
          [&] (LogFileStorage& storage) { openWithFileSizeLimit (storage, static_cast<rlim_t> (older.length() + 10)); },
          [&] (const juce::File& kept) { EXPECT_EQ (contentOf (kept), std::optional<juce::String> (older)) << "no half log in the copy"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder temp;
        const auto log = temp.getChildFile ("Log.txt");
        const auto kept = LogFileStorage::keptCopyOf (log);
        ASSERT_TRUE (log.replaceWithText (report));
        c.arrange (kept);

        LogFileStorage storage (log, header);
        c.open (storage);

        // Even where open() returns true, the old report is still in place and no header has
        // replaced it.
        EXPECT_EQ (contentOf (log), std::optional<juce::String> (report)) << "the report waits for the next run";
        c.check (kept);
    }
}

TEST (LogFileStorage, opensOnceAndAppendsAtTheEnd)
{
    TemporaryFolder temp;
    const auto log = temp.getChildFile ("Log.txt");
    LogFileStorage storage (log, header);

    EXPECT_FALSE (storage.append ("early", 5)) << "nothing is written before the log exists";
    EXPECT_FALSE (log.exists());

    EXPECT_TRUE (storage.open());
    EXPECT_TRUE (storage.append ("report\r\n", 8));
    // The result tells whether this call did the opening; the append after it shows that the
    // storage still works.
    EXPECT_FALSE (storage.open()) << "a second opening must not reset the log";
    EXPECT_TRUE (storage.append ("more\r\n", 6));

    EXPECT_EQ (log.loadFileAsString(), headerLine + "report\r\nmore\r\n");
    EXPECT_FALSE (LogFileStorage::keptCopyOf (log).exists());
}

TEST (LogFileStorage, aLogThatIsAFolderIsLeftAloneAndNothingIsWritten)
{
    TemporaryFolder temp;
    const auto log = temp.getChildFile ("Log.txt");
    ASSERT_TRUE (log.createDirectory().wasOk());

    LogFileStorage storage (log, header);
    // True although nothing can be written: the result does not say that the log is usable, which
    // only append() shows.
    EXPECT_TRUE (storage.open());
    EXPECT_FALSE (storage.append ("report", 6));

    EXPECT_TRUE (log.isDirectory());
    EXPECT_FALSE (LogFileStorage::keptCopyOf (log).exists());
}

TEST (LogFileStorage, theKeptCopyIsNamedAfterTheLogWithoutItsExtension)
{
    // Only names are worked out here, so the folder need not exist. A log without an extension
    // gets the same ending as one with .txt.
    const auto folder = juce::File ("/data/Logs");
    EXPECT_EQ (LogFileStorage::keptCopyOf (folder.getChildFile ("Log.txt")), folder.getChildFile ("Log.lastCrash.txt"));
    EXPECT_EQ (LogFileStorage::keptCopyOf (folder.getChildFile ("Session")), folder.getChildFile ("Session.lastCrash.txt"));
}

TEST (LogFileStorage, theProcessLogIsMadeOnceByTheFirstCaller)
{
    TemporaryFolder temp;
    // Holds only in a process where no process log has been prepared yet.
    EXPECT_EQ (LogFileStorage::getProcessLog(), nullptr);

    LogFileStorage::prepareProcessLog (temp.getChildFile ("first.txt"), header);
    auto* first = LogFileStorage::getProcessLog();
    // The second path is ignored without an error, so a caller cannot tell from this call which
    // file is in use.
    LogFileStorage::prepareProcessLog (temp.getChildFile ("second.txt"), header);

    ASSERT_NE (first, nullptr);
    EXPECT_EQ (LogFileStorage::getProcessLog(), first);
    EXPECT_TRUE (first->open());
    EXPECT_TRUE (temp.getChildFile ("first.txt").existsAsFile());
    EXPECT_FALSE (temp.getChildFile ("second.txt").exists());
}
