#pragma once

#include <juce_core/juce_core.h>

/**
    A text file of what the program noticed while it ran, for the user to read afterwards (the
    sound device lost and found again): one line per event after its local date and time. The
    lines of every run are appended; at a run's first line a file grown past maximumBytes starts
    anew, so it never grows without end.

    Thread: one thread at a time.
*/
class EventLog
{
public:
    static constexpr juce::int64 maximumBytes = 1024 * 1024;

    /** Writes nothing until the first line; the file's folder is made then. */
    explicit EventLog (juce::File file);

    /** Appends the line (its own line breaks become spaces); false when the file cannot be written. */
    bool write (const juce::String& line);

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
    bool written = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EventLog)
};
