#include "TemporaryFolder.h"
#include "services/LogFileStorage.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
const juce::String header ("MELODRIFT - Log File");
const juce::String headerLine ("MELODRIFT - Log File\r\n");

juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

std::optional<juce::String> contentOf (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    return file.loadFileAsString();
}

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
    const auto report = headerLine + "Fatal signal\r\nStack trace (0 frames):\r\n\r\n";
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

TEST (LogFileStorage, opensOnceAndAppendsAtTheEnd)
{
    TemporaryFolder temp;
    const auto log = temp.getChildFile ("Log.txt");
    LogFileStorage storage (log, header);

    EXPECT_FALSE (storage.append ("early", 5)) << "nothing is written before the log exists";
    EXPECT_FALSE (log.exists());

    EXPECT_TRUE (storage.open());
    EXPECT_TRUE (storage.append ("report\r\n", 8));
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
    EXPECT_TRUE (storage.open());
    EXPECT_FALSE (storage.append ("report", 6));

    EXPECT_TRUE (log.isDirectory());
    EXPECT_FALSE (LogFileStorage::keptCopyOf (log).exists());
}

TEST (LogFileStorage, theKeptCopyIsNamedAfterTheLogWithoutItsExtension)
{
    const auto folder = juce::File ("/data/Logs");
    EXPECT_EQ (LogFileStorage::keptCopyOf (folder.getChildFile ("Log.txt")), folder.getChildFile ("Log.lastCrash.txt"));
    EXPECT_EQ (LogFileStorage::keptCopyOf (folder.getChildFile ("Session")), folder.getChildFile ("Session.lastCrash.txt"));
}

TEST (LogFileStorage, theProcessLogIsMadeOnceByTheFirstCaller)
{
    TemporaryFolder temp;
    EXPECT_EQ (LogFileStorage::getProcessLog(), nullptr);

    LogFileStorage::prepareProcessLog (temp.getChildFile ("first.txt"), header);
    auto* first = LogFileStorage::getProcessLog();
    LogFileStorage::prepareProcessLog (temp.getChildFile ("second.txt"), header);

    ASSERT_NE (first, nullptr);
    EXPECT_EQ (LogFileStorage::getProcessLog(), first);
    EXPECT_TRUE (first->open());
    EXPECT_TRUE (temp.getChildFile ("first.txt").existsAsFile());
    EXPECT_FALSE (temp.getChildFile ("second.txt").exists());
}
