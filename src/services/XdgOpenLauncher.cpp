/*
 * Opens an address by checking it against the address policy, searching PATH for xdg-open and
 * starting that program detached. Each step can refuse, and nothing is forked until both checks
 * have passed.
 */
#include "services/XdgOpenLauncher.h"

#include "services/AddressPolicy.h"

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
/** Starts the program in a grandchild and reaps the child at once: the browser outlives nothing
    of ours and leaves no zombie. Between fork and exec only async-signal-safe calls are made. */
bool spawnDetached (const std::string& program, const std::string& argument)
{
    // Copied before fork because allocating in the child is not async-signal-safe; argv also needs
    // writable characters.
    std::string arg0 = program;
    std::string arg1 = argument;
    char* argv[] = { arg0.data(), arg1.data(), nullptr };

    const auto child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        setsid();
        const auto grandchild = fork();
        if (grandchild == 0)
        {
            execve (argv[0], argv, environ);
            _exit (127);
        }
        // The exit code carries the second fork's outcome to the waiting parent. Once the child
        // exits, the grandchild is re-parented, so this process never has to reap it.
        _exit (grandchild < 0 ? 1 : 0);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace

juce::String XdgOpenLauncher::findProgram()
{
    const auto* path = std::getenv ("PATH");
    const auto folders = juce::StringArray::fromTokens (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin", ":", "");

    for (const auto& folder : folders)
    {
        // A relative entry would depend on the current directory, so it is skipped; the first
        // executable match wins.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile ("xdg-open");
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName();
    }

    return {};
}

bool XdgOpenLauncher::open (const juce::String& address)
{
    if (! AddressPolicy::isAllowed (address))
        return false;

    const auto program = findProgram();
    if (program.isEmpty())
        return false;

    return spawnDetached (program.toStdString(), address.toStdString());
}
