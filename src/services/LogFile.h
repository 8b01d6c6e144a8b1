#pragma once

#include "services/LogFileOptions.h"

#include <juce_core/juce_core.h>

class Server;

/**
    The log file of the run: "Logs"/fileName in the application-data folder. The first call of
    getInstance opens it: a previous log holding more than its header line (the trace of a crash)
    is added to the ".lastCrash.txt" copy beside it, and the log is reset to its header line.
    With a server, the copy is then posted as a crash log and deleted once the server accepted it,
    so a report whose upload fails is sent again at the next run's login.

    The object lives until the process ends. The only other writer of the log is CrashLog.

    Thread: any; concurrent first calls make one object.
    @see CrashLog, LogFileStorage
*/
class LogFile
{
public:
    /** Creates and opens the log on the first call and returns it; later calls return the same
        object and ignore their arguments. @param server may be null: nothing is posted then. */
    static LogFile* getInstance (Server* server, const LogFileOptions& options);

    /** The log file for these options, without touching the disk. */
    static juce::File locate (const LogFileOptions& options);

    const juce::File& getFile() const noexcept { return file; }

private:
    LogFile (Server* server, const LogFileOptions& options);
    void postKeptCopy();

    juce::File file;
    Server* server = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogFile)
};
