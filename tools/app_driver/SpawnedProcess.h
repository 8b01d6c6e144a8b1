#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

/**
    A child process started from an argument list (no shell) with an environment of its own,
    its standard output and error going to a file. The destructor ends a child that still runs
    (SIGTERM, then SIGKILL) and reaps it.

    Thread: one thread at a time.
*/
class SpawnedProcess
{
public:
    struct Options
    {
        /** The program (looked up on PATH) and its arguments. */
        std::vector<std::string> arguments;
        /** Variables set or replaced in this process's environment for the child. */
        std::map<std::string, std::string> environment;
        /** Receives standard output and error; empty: the child shares this process's. */
        std::string outputFile;
        /** A descriptor of this process that the child keeps under the same number; -1: none. */
        int inheritedDescriptor = -1;
    };

    /** How the child ended. */
    struct Ending
    {
        bool exited = false;
        int exitCode = 0;
        int signal = 0;

        bool isCleanExit() const noexcept { return exited && exitCode == 0; }
        std::string describe() const;
    };

    /** Starts the child; throws std::runtime_error when it cannot. */
    explicit SpawnedProcess (const Options& options);
    ~SpawnedProcess();

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    pid_t getPid() const noexcept { return pid; }
    bool isRunning();

    /** How the child ended, once it has within the limit; nothing while it runs. */
    std::optional<Ending> waitForExit (std::chrono::milliseconds limit);

    /** Ends the child: SIGTERM, then SIGKILL when it has not ended after a grace period. */
    Ending terminate();

private:
    bool reap (bool block);

    pid_t pid = -1;
    std::optional<Ending> ending;
};
