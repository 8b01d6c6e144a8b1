#include "media/PrivateTemporaryFolder.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Points the system's temporary folder (TMPDIR) at a folder of the test's own while it lives,
    so that removing abandoned folders never meets another run's. */
class ScopedTemporaryRoot
{
public:
    explicit ScopedTemporaryRoot (const juce::File& root)
    {
        if (const auto* previous = std::getenv ("TMPDIR"))
            saved = previous;

        ::setenv ("TMPDIR", root.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryRoot()
    {
        if (saved)
            ::setenv ("TMPDIR", saved->c_str(), 1);
        else
            ::unsetenv ("TMPDIR");
    }

private:
    std::optional<std::string> saved;
};

/** A child process; killed at the latest when the test ends. */
struct ChildRun
{
    ChildRun (pid_t processId, juce::File madeFolder)
        : pid (processId)
        , folder (std::move (madeFolder))
    {
    }
    ChildRun (const ChildRun&) = delete;
    ~ChildRun() { kill(); }

    void kill()
    {
        if (pid <= 0)
            return;

        ::kill (pid, SIGKILL);
        int status = 0;
        ::waitpid (pid, &status, 0);
        pid = -1;
    }

    pid_t pid;
    juce::File folder;
};

/** A child process that makes its folder, writes a file into it as an import does, tells the
    folder's path and waits to be killed; with asUser set, it first becomes that user. */
std::unique_ptr<ChildRun> startRun (std::optional<uid_t> asUser = std::nullopt)
{
    int channel[2];
    if (::pipe (channel) != 0)
        return std::make_unique<ChildRun> (-1, juce::File());

    const auto pid = ::fork();
    if (pid == 0)
    {
        ::close (channel[0]);
        if (asUser && ::setresuid (*asUser, *asUser, *asUser) != 0)
            ::_exit (1);

        PrivateTemporaryFolder folder;
        folder.getFolder().getChildFile ("source.wav").replaceWithText ("sound");
        const auto path = folder.getFolder().getFullPathName().toStdString();
        [[maybe_unused]] const auto written = ::write (channel[1], path.data(), path.size());
        ::close (channel[1]);

        for (;;)
            ::pause();
    }

    ::close (channel[1]);
    std::string path;
    char buffer[256];
    for (ssize_t count; (count = ::read (channel[0], buffer, sizeof (buffer))) > 0;)
        path.append (buffer, (size_t) count);

    ::close (channel[0]);
    return std::make_unique<ChildRun> (pid, path.empty() ? juce::File() : juce::File (path));
}
} // namespace

TEST (PrivateTemporaryFolder, IsOwnerOnlyUniqueAndRemovedWithItsFiles)
{
    juce::File first;
    {
        PrivateTemporaryFolder folder, other;
        first = folder.getFolder();
        ASSERT_TRUE (first.isDirectory());
        EXPECT_NE (first, other.getFolder());

        struct stat info = {};
        ASSERT_EQ (::stat (first.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u);
        EXPECT_TRUE (first.getChildFile ("source.wav").replaceWithText ("sound"));
    }
    EXPECT_FALSE (first.exists());
}

TEST (PrivateTemporaryFolder, AStartRemovesTheFoldersOfKilledRunsOfThisUserAndKeepsLiveOnes)
{
    TemporaryFolder root;
    ::chmod (root.getFolder().getFullPathName().toRawUTF8(), 01777); // shared, as the system's is
    const ScopedTemporaryRoot temporaryRoot (root.getFolder());

    const auto killed = startRun();
    const auto live = startRun();
    ASSERT_TRUE (killed->folder.getChildFile ("source.wav").existsAsFile());
    ASSERT_TRUE (live->folder.getChildFile ("source.wav").existsAsFile());
    killed->kill();

    // Another user's folder, left by a killed run, is not this user's to remove.
    std::unique_ptr<ChildRun> otherUsers;
    if (::getuid() == 0)
    {
        otherUsers = startRun (65534);
        ASSERT_TRUE (otherUsers->folder.isDirectory());
        otherUsers->kill();
    }

    // Folders that only look alike are not taken either.
    const auto lookalikes = { root.getChildFile ("melodrift-abc"), root.getChildFile ("melodrift-test-abcdef") };
    for (const auto& folder : lookalikes)
        ASSERT_TRUE (folder.createDirectory());

    const auto link = root.getChildFile ("melodrift-LINK00");
    const auto linked = root.getChildFile ("linked");
    ASSERT_TRUE (linked.createDirectory());
    ASSERT_TRUE (linked.createSymbolicLink (link, true));

    const PrivateTemporaryFolder own;
    PrivateTemporaryFolder::removeAbandoned();

    EXPECT_FALSE (killed->folder.exists());
    EXPECT_TRUE (live->folder.getChildFile ("source.wav").existsAsFile());
    EXPECT_TRUE (own.getFolder().isDirectory());
    if (otherUsers != nullptr)
    {
        EXPECT_TRUE (otherUsers->folder.isDirectory());
    }
    for (const auto& folder : lookalikes)
        EXPECT_TRUE (folder.isDirectory()) << folder.getFileName();
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (linked.isDirectory());

    // Once its owner is gone, the live run's folder goes at the next start.
    live->kill();
    PrivateTemporaryFolder::removeAbandoned();
    EXPECT_FALSE (live->folder.exists());
    EXPECT_TRUE (own.getFolder().isDirectory());
}
