/*
 * Checks that the process gets a single log object, made by whichever call comes first. That call
 * finds the log under the application-data folder, moves a crashed log into the kept copy and
 * leaves a fresh header behind. Since the object lasts as long as the process, each test needs a
 * process in which no log has been opened.
 */
#include "services/LogFile.h"
#include "LogFixtures.h"
#include "TemporaryFolder.h"
#include "services/DirManager.h"

#include <gtest/gtest.h>

#include <thread>

using namespace LogFixtures;

namespace
{

// The data root has to be set before the first getInstance(), which looks for the log there.
juce::File prepareCrashedLog (const TemporaryFolder& root)
{
    DirManager::getInstance().setAppDataRoot (root.getFolder());
    const auto log = root.getChildFile ("Logs").getChildFile ("Log.txt");
    EXPECT_TRUE (log.create().wasOk() && log.replaceWithText (crashedLog));
    return log;
}
} // namespace

TEST (LogFile, theFirstCallOpensTheLogAndLaterCallsGetTheSameObject)
{
    TemporaryFolder root;
    const auto log = prepareCrashedLog (root);
    EXPECT_EQ (LogFile::locate ({}), log);

    auto* first = LogFile::getInstance (nullptr, {});
    EXPECT_EQ (first->getFile(), log);
    EXPECT_EQ (log.loadFileAsString(), headerLine);
    EXPECT_EQ (root.getChildFile ("Logs").getChildFile ("Log.lastCrash.txt").loadFileAsString(), crashedLog)
        << "without a server the crashed log is kept";

    // These options come too late: the object exists, so neither their file name nor their header
    // has any effect.
    LogFileOptions other;
    other.fileName = "Other.txt";
    other.header = "Other";
    EXPECT_EQ (LogFile::getInstance (nullptr, other), first);
    EXPECT_FALSE (root.getChildFile ("Logs").getChildFile ("Other.txt").exists());
    EXPECT_EQ (log.loadFileAsString(), headerLine);
}

TEST (LogFile, concurrentFirstCallsMakeOneObjectAndKeepTheLogOnce)
{
    TemporaryFolder root;
    prepareCrashedLog (root);

    // Sized in advance, so the references the threads hold stay valid and each thread writes an
    // element of its own.
    std::vector<LogFile*> instances (8, nullptr);
    std::vector<std::thread> threads;
    for (auto& instance : instances)
        threads.emplace_back ([&instance] { instance = LogFile::getInstance (nullptr, {}); });
    for (auto& thread : threads)
        thread.join();

    for (auto* instance : instances)
        EXPECT_EQ (instance, instances.front());
    // A log kept twice would show here, as a new report is appended to an unsent copy.
    EXPECT_EQ (root.getChildFile ("Logs").getChildFile ("Log.lastCrash.txt").loadFileAsString(), crashedLog);
}
