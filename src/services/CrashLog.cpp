/*
 * Reports the end of a dying process in its log. install does the preparation while the process is
 * still healthy: the log, the symboliser, the handlers and the alternate stack. writeCrashReport
 * then arms the watchdog, opens the log, gathers reason, exception and stack trace in the static
 * buffers below and appends them in one piece.
 */
#include "services/CrashLog.h"

#include "services/LogFile.h"
#include "services/LogFileStorage.h"
#include "services/StackSymboliser.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <execinfo.h>
#include <unistd.h>

namespace
{
// Long enough for the symboliser of several images; a hung report still ends the process.
constexpr unsigned watchdogSeconds = 120;
constexpr int fatalSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };

// Claimed with an exchange, so of two threads crashing together only one goes on to use the shared
// buffers.
std::atomic<bool> crashReportWritten { false };

void* addresses[StackSymboliser::maxFrames];
StackSymboliser::Description descriptions[StackSymboliser::maxFrames];
// Each frame has 8 bytes beside its description, enough for a number up to 127, a space and the
// line break (6 bytes). The other 4096 are for the reason, the exception and the headings.
SignalSafeText<StackSymboliser::maxFrames * (sizeof (StackSymboliser::Description) + 8) + 4096> report;
alignas (16) char alternateStack[256 * 1024];

void startWatchdog() noexcept
{
    // The default action of SIGALRM ends the process; a handler set elsewhere, or an ignored
    // signal, would defeat the watchdog.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction (SIGALRM, &defaultAction, nullptr);
    ::alarm (watchdogSeconds);
}

void appendPendingException() noexcept
{
    const auto pending = std::current_exception();
    if (pending == nullptr)
        return;

    try
    {
        // An exception_ptr does not reveal its type, so the exception is thrown again and sorted
        // by the catch clauses.
        std::rethrow_exception (pending);
    }
    catch (const std::exception& e)
    {
        report.append ("C++ exception: ").append (e.what()).append ("\r\n");
    }
    catch (...)
    {
        report.append ("C++ exception: (unknown type)\r\n");
    }
}

void appendStackTrace() noexcept
{
    const auto count = backtrace (addresses, StackSymboliser::maxFrames);
    report.append ("Stack trace (").appendDecimal (static_cast<uint64_t> (count)).append (" frames):\r\n");

    StackSymboliser::describe (addresses, count, descriptions);
    for (int i = 0; i < count; ++i)
        report.appendDecimal (static_cast<uint64_t> (i)).append (" ").append (descriptions[i].get()).append ("\r\n");
}

/** JUCE installs its handler without SA_ONSTACK; a stack overflow then has no stack to report on. */
void runFatalSignalsOnAlternateStack()
{
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    if (::sigaltstack (&stack, nullptr) != 0)
        return;

    for (const auto signalNumber : fatalSignals)
    {
        struct sigaction action {};
        // Reads the installed action back and adds just the flag, so this must run after JUCE's
        // handler is set.
        if (::sigaction (signalNumber, nullptr, &action) == 0)
        {
            action.sa_flags |= SA_ONSTACK;
            ::sigaction (signalNumber, &action, nullptr);
        }
    }
}
} // namespace

void CrashLog::install()
{
    const LogFileOptions options;
    LogFileStorage::prepareProcessLog (LogFile::locate (options), options.header);
    StackSymboliser::prepare();

    std::set_terminate (onCppTerminate);
    juce::SystemStats::setApplicationCrashHandler ([] (void* context) { writeCrashReport ("Fatal signal", context); });
    runFatalSignalsOnAlternateStack();
}

void CrashLog::onCppTerminate()
{
    writeCrashReport ("Unhandled C++ exception (std::terminate)", nullptr);
    // abort raises SIGABRT, which enters the crash handler again; the flag already set makes that
    // second call return without a report.
    std::abort();
}

void CrashLog::writeCrashReport (const char* reason, void*)
{
    if (crashReportWritten.exchange (true))
        return;

    auto* log = LogFileStorage::getProcessLog();
    if (log == nullptr)
        return;

    startWatchdog();
    log->open();

    report.clear();
    report.append (reason).append ("\r\n");
    appendPendingException();
    appendStackTrace();
    report.append ("\r\n");

    log->append (report.get(), report.size());
}
