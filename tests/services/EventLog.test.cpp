/*
 * Checks an event log that puts one dated line in a text file for each write and reports whether
 * that worked. Creating the object touches nothing; its first write makes the folder and decides
 * whether an earlier file is continued or started anew. Later writes of the same object only
 * append.
 */
#include "services/EventLog.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
/** The lines of the log without their date and time. */
juce::StringArray eventsOf (const juce::File& file)
{
    juce::StringArray events;

    // trimEnd() drops the last line's end, which would otherwise yield an empty line that fails
    // the pattern.
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString().trimEnd()))
    {
        EXPECT_TRUE (std::regex_search (line.toStdString(), std::regex (R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )"))) << line;
        // The date takes 10 characters, the time 8, the space between them 1 and the gap after
        // them 2, which makes 21.
        events.add (line.substring (21));
    }

    return events;
}
} // namespace

TEST (EventLog, eachRunAppendsDatedLinesInAFolderMadeOnTheFirstLine)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("Logs").getChildFile ("Sound device.txt");

    {
        EventLog firstRun (file);
        EXPECT_FALSE (file.getParentDirectory().exists()) << "nothing is made before a line comes";
        EXPECT_TRUE (firstRun.write ("Playing through \"Speakers\""));
        // The two line breaks must come out as two spaces, or one event would spread over several
        // lines of the log.
        EXPECT_TRUE (firstRun.write ("The sound device \"Speakers\" stopped: Can't open\n\nBusy"));
    }

    EventLog nextRun (file);
    EXPECT_TRUE (nextRun.write ("Playing silently until a sound device opens"));

    EXPECT_EQ (eventsOf (file).joinIntoString ("|"), "Playing through \"Speakers\"|The sound device \"Speakers\" stopped: Can't open  Busy|Playing silently until a sound device opens");
}

TEST (EventLog, aFileGrownPastItsLimitStartsAnewAtARunsFirstLineOnly)
{
    struct Case
    {
        const char* name;
        juce::int64 earlierBytes;
        bool keptEarlierLines;
    };

    const Case cases[] = {
        { "at the limit", EventLog::maximumBytes, true },
        { "past the limit", EventLog::maximumBytes + 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder temp;
        const auto file = temp.getChildFile ("Events.txt");
        ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", static_cast<int> (c.earlierBytes))));

        EventLog log (file);
        ASSERT_TRUE (log.write ("first"));
        // This line alone takes the file past its limit, so the write after it shows that the size
        // is not judged again within a run.
        ASSERT_TRUE (log.write (juce::String::repeatedString ("y", static_cast<int> (EventLog::maximumBytes))));
        ASSERT_TRUE (log.write ("last"));

        const auto text = file.loadFileAsString();
        EXPECT_EQ (text.startsWithChar ('x'), c.keptEarlierLines);
        EXPECT_TRUE (text.trimEnd().endsWith ("  last")) << "the same run never starts the file anew";
        // Each of the three lines costs 21 characters of date and time plus one line end, hence 3
        // * 22. The texts add 5 for "first", the limit for the y's and 4 for "last".
        EXPECT_EQ (file.getSize(), (c.keptEarlierLines ? c.earlierBytes : 0) + 3 * 22 + 5 + EventLog::maximumBytes + 4);
    }
}

TEST (EventLog, aLogThatCannotBeWrittenSaysSo)
{
    TemporaryFolder temp;
    const auto folderInTheWay = temp.getChildFile ("Logs");
    ASSERT_TRUE (folderInTheWay.replaceWithText ("a file where the folder goes"));

    EventLog underAFile (folderInTheWay.getChildFile ("Events.txt"));
    EXPECT_FALSE (underAFile.write ("lost"));

    EventLog aFolder (temp.getFolder());
    EXPECT_FALSE (aFolder.write ("lost"));
}
