// A program that installs the crash reporter and then crashes in the way its first argument
// names; its second argument is the application-data folder. Built with debug information so
// that the report can name the functions below.
#include "services/CrashLog.h"
#include "services/DirManager.h"

#include <cstring>
#include <exception>
#include <stdexcept>

extern "C"
{
// The store through null is the crash under test, not a fault for the undefined-behaviour
// sanitiser to report and end the program before the crash reporter sees it.
__attribute__ ((noinline, no_sanitize ("undefined"))) void helperWritesThroughNull()
{
    volatile int* volatile nowhere = nullptr; // the optimiser cannot see through a volatile pointer
    *nowhere = 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion" // it recurses until the stack runs out, on purpose
__attribute__ ((noinline)) int helperRecursesForever (volatile char* caller)
{
    // The callee gets this frame's address, so the call can become neither a jump nor a loop.
    volatile char frame[256];
    frame[0] = static_cast<char> (caller != nullptr ? caller[0] + 1 : 0);
    helperRecursesForever (frame);
    return frame[1];
}
#pragma GCC diagnostic pop

__attribute__ ((noinline)) void helperThrowsRuntimeError()
{
    throw std::runtime_error ("the helper gave up");
}

__attribute__ ((noinline)) void helperThrowsInteger()
{
    throw 42;
}

__attribute__ ((noinline)) void helperCallsTerminate()
{
    std::terminate();
}
}

int main (int argc, char** argv)
{
    if (argc != 3)
        return 2;

    DirManager::getInstance().setAppDataRoot (juce::File (argv[2]));
    CrashLog::install();

    struct Kind
    {
        const char* name;
        void (*crash)();
    };
    static const Kind kinds[] = {
        { "null-write", [] { helperWritesThroughNull(); } },
        { "stack-overflow", [] { helperRecursesForever (nullptr); } },
        { "runtime-error", [] { helperThrowsRuntimeError(); } },
        { "integer", [] { helperThrowsInteger(); } },
        { "terminate", [] { helperCallsTerminate(); } },
    };

    for (const auto& k : kinds)
        if (std::strcmp (argv[1], k.name) == 0)
            k.crash();

    return 3;
}
