/*
 * Appends events to a text file that is opened afresh for each line and closed again afterwards.
 */
#include "services/EventLog.h"

EventLog::EventLog (juce::File logFile)
    : file (std::move (logFile))
{
}

bool EventLog::write (const juce::String& line)
{
    // The exchange yields false on the first call alone, so the size is checked once per object.
    if (!std::exchange (written, true) && file.getSize() > maximumBytes)
        file.deleteFile();

    if (!file.getParentDirectory().createDirectory())
        return false;

    juce::FileOutputStream stream (file);

    if (!stream.openedOk())
        return false;

    stream.writeText (juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H:%M:%S  ") + line.replaceCharacters ("\r\n", "  ") + "\n", false, false, nullptr);
    stream.flush();
    return stream.getStatus().wasOk();
}
