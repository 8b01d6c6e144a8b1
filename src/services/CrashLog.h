#pragma once

/**
    The crash reporter: when the process ends through std::terminate or a fatal signal it appends
    one report to the log file ("Log.txt" in the "Logs" folder of the application-data folder):
    the reason, the pending exception and a symbolised stack trace of at most 128 frames. Only the
    first report of a process is written.

    The report is built in fixed buffers with async-signal-safe calls only (frames are named by
    StackSymboliser); a watchdog alarm ends the process should writing it hang. When no login has
    opened the log in this run, the crash opens it first, keeping a previous crashed log in the
    ".lastCrash.txt" copy.

    @see LogFile, LogFileStorage, StackSymboliser
*/
namespace CrashLog
{
/** Prepares the report's files and tools, sets onCppTerminate as the terminate handler and has
    JUCE's crash handler (SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS) write a "Fatal signal"
    report on an alternate signal stack of the calling thread. Call once, on the message thread,
    at the end of start-up. */
void install();

/** The terminate handler: writes the report "Unhandled C++ exception (std::terminate)", then aborts. */
[[noreturn]] void onCppTerminate();

/** Writes one report with the given reason into the log file; does nothing after the first
    report of the process. Async-signal-safe. `context` is not used. */
void writeCrashReport (const char* reason, void* context);
} // namespace CrashLog
