#pragma once

#include "services/SignalSafeText.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <climits>

/**
    A log file on disk and its kept copy (the log's name without extension followed by
    ".lastCrash.txt"), handled with raw system calls on the object's own fixed buffers, so that a
    crashing process can open the log and append its report from inside a signal handler.

    The kept copy collects every earlier log that held more than its header line until the server
    has accepted it; the caller deletes it then.

    The process has one storage for its log, made by prepareProcessLog() in normal code; LogFile
    and CrashLog both open it, and whichever comes first in a run decides.

    Thread: construction in normal code; open() and append() are async-signal-safe; open() acts
    once per object, also when called from several threads.
*/
class LogFileStorage
{
public:
    /** A log holding more characters than this holds more than its header line ("MELODRIFT -
        Log File" with its line end has 22): the trace of a crash. */
    static constexpr int cleanLogCharacters = 32;

    LogFileStorage (const juce::File& logFile, const juce::String& header);

    /** Opens the log of this run, once: a previous log holding more than cleanLogCharacters
        characters is appended to the kept copy, then the log is reset to its header line; a log
        that cannot be copied whole is left as it is.
        @returns true for the one call that opened it. */
    bool open() noexcept;

    /** Appends bytes to the end of the log; false when the log cannot be opened for writing. */
    bool append (const char* text, size_t numBytes) noexcept;

    /** The kept copy's file beside a log file. */
    static juce::File keptCopyOf (const juce::File& logFile);

    //==============================================================================
    /** Makes the process's storage; the first call wins and later ones change nothing. */
    static void prepareProcessLog (const juce::File& logFile, const juce::String& header);

    /** The process's storage, or null before prepareProcessLog(). Async-signal-safe. */
    static LogFileStorage* getProcessLog() noexcept;

private:
    ssize_t readSome (int fd) noexcept;
    size_t countCharacters (size_t limit) noexcept;
    bool appendLogToKeptCopy() noexcept;
    void resetToHeader() noexcept;

    SignalSafeText<PATH_MAX> logPath;
    SignalSafeText<PATH_MAX> keptPath;
    SignalSafeText<PATH_MAX> folderPath;
    SignalSafeText<1024> headerLine;
    char ioBuffer[4096];
    std::atomic<bool> opened { false };

    // The process's storage is never freed, so that a crash during exit still finds it.
    JUCE_DECLARE_NON_COPYABLE (LogFileStorage)
};
