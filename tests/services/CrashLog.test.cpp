/*
 * Starts a helper process that crashes in a chosen way, then reads the log it left under Logs in a
 * temporary data root. checkSingleReport walks that log line by line, from the header to the empty
 * line that ends the report, and returns the stack frames so a test can look for the crashing
 * function. The second test plants older logs first, to see them carried over rather than lost.
 */
#include "CrashReportHelper.h"
#include "LogFixtures.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <optional>

using namespace LogFixtures;

namespace
{
const juce::String terminateReason ("Unhandled C++ exception (std::terminate)");

/** Checks the log holds its header and exactly one well-formed report; gives the frame lines. */
juce::StringArray checkSingleReport (const juce::String& log, const juce::String& reason, const std::optional<juce::String>& exceptionLine)
{
    EXPECT_FALSE (log.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends with CR LF";

    juce::StringArray lines;
    lines.addTokens (log.replace ("\r\n", "\n"), "\n", "");

    int next = 0;
    // Past the end it returns a placeholder, so a short log shows up as failed comparisons and
    // later checks still run.
    auto take = [&] { return next < lines.size() ? lines[next++] : juce::String ("<missing line>"); };

    EXPECT_EQ (take() + "\r\n", headerLine);
    EXPECT_EQ (take(), reason);
    if (exceptionLine)
    {
        EXPECT_EQ (take(), *exceptionLine);
    }

    const auto stackHeader = take();
    // The count is read from the header, which is then rebuilt from it: (12 frames) gives 12, and
    // a deviation in the wording fails the comparison.
    const auto frameCount = stackHeader.fromFirstOccurrenceOf ("(", false, false).getIntValue();
    EXPECT_EQ (stackHeader, "Stack trace (" + juce::String (frameCount) + " frames):");
    EXPECT_GT (frameCount, 0);
    EXPECT_LE (frameCount, 128);

    juce::StringArray frames;
    for (int i = 0; i < frameCount; ++i)
    {
        const auto frame = take();
        EXPECT_TRUE (frame.startsWith (juce::String (i) + "   ")) << frame;
        frames.add (frame);
    }

    // The split yields one more token after the final CR LF, so a closing empty line appears as
    // two empty strings.
    EXPECT_EQ (take(), "") << "the report ends with an empty line";
    EXPECT_EQ (take(), "") << "and nothing follows it";
    EXPECT_EQ (next, lines.size());
    return frames;
}

struct CrashCase
{
    const char* kind;
    juce::String reason;
    // nullopt means that no exception line may appear: the stack header must follow the reason
    // directly.
    std::optional<juce::String> exceptionLine;
    const char* crashingFunction;
};
} // namespace

TEST (CrashLog, eachKindOfCrashAppendsOneSymbolisedReport)
{
    const CrashCase cases[] = {
        { "null-write", "Fatal signal", std::nullopt, "helperWritesThroughNull" },
        { "stack-overflow", "Fatal signal", std::nullopt, "helperRecursesForever" },
        { "runtime-error", terminateReason, juce::String ("C++ exception: the helper gave up"), "helperThrowsRuntimeError" },
        { "integer", terminateReason, juce::String ("C++ exception: (unknown type)"), "helperThrowsInteger" },
        { "terminate", terminateReason, std::nullopt, "helperCallsTerminate" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        TemporaryFolder root;

        const auto status = runCrashReportHelper (c.kind, root.getFolder());
        // The helper must end by SIGKILL for each kind, including those whose crash began as
        // another signal or an exception.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL) << "status " << status;

        const auto log = root.getChildFile ("Logs").getChildFile ("Log.txt");
        const auto frames = checkSingleReport (log.loadFileAsString(), c.reason, c.exceptionLine);
        EXPECT_TRUE (frames.joinIntoString ("\n").contains (c.crashingFunction)) << frames.joinIntoString ("\n");
        EXPECT_FALSE (root.getChildFile ("Logs").getChildFile ("Log.lastCrash.txt").exists());
    }
}

TEST (CrashLog, aCrashBeforeAnyLoginKeepsThePreviousCrashedLog)
{
    TemporaryFolder root;
    const auto logs = root.getChildFile ("Logs");
    const auto previous = crashedLog;
    const juce::String unsent ("an earlier log the server has not accepted yet\r\n");
    ASSERT_TRUE (logs.createDirectory().wasOk());
    ASSERT_TRUE (logs.getChildFile ("Log.txt").replaceWithText (previous));
    ASSERT_TRUE (logs.getChildFile ("Log.lastCrash.txt").replaceWithText (unsent));

    runCrashReportHelper ("null-write", root.getFolder());

    // The crashed Log.txt is appended to the unsent text, oldest first, and the new Log.txt holds
    // only the new report.
    EXPECT_EQ (logs.getChildFile ("Log.lastCrash.txt").loadFileAsString(), unsent + previous);
    checkSingleReport (logs.getChildFile ("Log.txt").loadFileAsString(), "Fatal signal", std::nullopt);
}
