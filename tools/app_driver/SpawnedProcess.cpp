/*
 * Starts a child with posix_spawnp and follows it through waitpid until its end is known. Status
 * queries go through reap(), which stores the result in ending; once that is set, neither waitpid
 * nor kill is called for the pid again. This matters because the system may give a reaped pid to
 * another process.
 */
#include "SpawnedProcess.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
std::vector<std::string> mergedEnvironment (const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> result;

    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto name = text.substr (0, text.find ('='));

        // Overridden names are left out here and appended below, so the child does not get two
        // entries for one name. From "LANG=C" the name is "LANG".
        if (overrides.count (name) == 0)
            result.push_back (text);
    }

    for (const auto& [name, value] : overrides)
        result.push_back (name + "=" + value);

    return result;
}

// The pointers lead into the strings themselves, so texts must stay alive and unchanged until the
// spawn has returned. The closing null marks the end of the list, as exec-style calls require.
std::vector<char*> pointersTo (std::vector<std::string>& texts)
{
    std::vector<char*> pointers;

    for (auto& text : texts)
        pointers.push_back (text.data());

    pointers.push_back (nullptr);
    return pointers;
}
} // namespace

std::string SpawnedProcess::Ending::describe() const
{
    return exited ? "exit code " + std::to_string (exitCode) : "signal " + std::to_string (signal) + " (" + strsignal (signal) + ")";
}

SpawnedProcess::SpawnedProcess (const Options& options)
{
    auto arguments = options.arguments;
    auto environment = mergedEnvironment (options.environment);
    auto argumentPointers = pointersTo (arguments);
    auto environmentPointers = pointersTo (environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);

    if (!options.outputFile.empty())
    {
        // Output is appended, so what the file already holds is kept. Standard error is then
        // duplicated from standard output, which must come second so that it refers to the file
        // just opened.
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    }

    // A descriptor marked close-on-exec survives when it is duplicated onto its own number.
    if (options.inheritedDescriptor >= 0)
        ::fcntl (options.inheritedDescriptor, F_SETFD, 0);

    // The error comes back as the return value and not in errno, hence strerror (result) below.
    // The actions are released before the check so that the throwing path frees them too.
    const auto result = posix_spawnp (&pid, argumentPointers[0], &actions, nullptr, argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
        throw std::runtime_error ("cannot start " + options.arguments.front() + ": " + std::strerror (result));
}

SpawnedProcess::~SpawnedProcess()
{
    if (!ending)
        terminate();
}

// Without blocking, waitpid gives 0 while the child still runs, which counts as not reaped.
bool SpawnedProcess::reap (bool block)
{
    if (ending)
        return true;

    int status = 0;
    const auto reaped = ::waitpid (pid, &status, block ? 0 : WNOHANG);

    if (reaped != pid)
        return false;

    Ending end;
    // Exit code 3 is stored as exited, 3 and signal 0; death by SIGKILL as not exited, 0 and
    // signal 9. The code 0 in the second case is why a clean exit also needs exited.
    end.exited = WIFEXITED (status);
    end.exitCode = end.exited ? WEXITSTATUS (status) : 0;
    end.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    ending = end;
    return true;
}

bool SpawnedProcess::isRunning()
{
    return !reap (false);
}

std::optional<SpawnedProcess::Ending> SpawnedProcess::waitForExit (std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    // The child is checked before the clock, so a limit of zero still notices one that has already
    // ended.
    while (!reap (false) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    return ending;
}

SpawnedProcess::Ending SpawnedProcess::terminate()
{
    // A child that has ended by itself keeps its own ending and gets no signal.
    if (reap (false))
        return *ending;

    ::kill (pid, SIGTERM);

    if (!waitForExit (std::chrono::seconds (5)))
    {
        ::kill (pid, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait may block without a limit.
        reap (true);
    }

    return *ending;
}
