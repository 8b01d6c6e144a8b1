#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

/** Runs the crash report helper program, which crashes in the named way with dataRoot as its
    application-data folder, and gives its wait status (-1 when it could not start). */
inline int runCrashReportHelper (const juce::String& kind, const juce::File& dataRoot)
{
    const juce::String helper (MELODRIFT_CRASH_REPORT_HELPER);
    const auto root = dataRoot.getFullPathName();
    char* const argv[] = { const_cast<char*> (helper.toRawUTF8()), const_cast<char*> (kind.toRawUTF8()),
        const_cast<char*> (root.toRawUTF8()), nullptr };

    pid_t child = 0;
    if (posix_spawn (&child, argv[0], nullptr, nullptr, argv, environ) != 0)
        return -1;

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return status;
}
