#include "media/PrivateTemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr const char* prefix = "melodrift-";
constexpr int uniquePartLength = 6; // the XXXXXX of mkdtemp

juce::File temporaryRoot()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

int openFolder (const juce::File& folder)
{
    return ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/** flock, tried again when a signal interrupts it. */
int lockExclusively (int fd, int extraFlags)
{
    int result = 0;
    while ((result = ::flock (fd, LOCK_EX | extraFlags)) != 0 && errno == EINTR)
    {
    }
    return result;
}

/** True while the open folder is still the one at its path, not removed meanwhile. */
bool isStillAt (int fd, const juce::File& folder)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat (fd, &held) == 0 && held.st_nlink > 0 && ::lstat (folder.getFullPathName().toRawUTF8(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool hasOurName (const juce::String& name)
{
    return name.startsWith (prefix) && name.length() == (int) std::strlen (prefix) + uniquePartLength && name.substring ((int) std::strlen (prefix)).containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

/** Removes the folder when it is this user's and no process holds its lock. */
void removeIfAbandoned (const juce::File& folder)
{
    const auto fd = openFolder (folder);
    if (fd < 0)
        return;

    struct stat info = {};
    if (::fstat (fd, &info) == 0 && info.st_uid == ::getuid() && lockExclusively (fd, LOCK_NB) == 0)
        folder.deleteRecursively(); // under the lock, so a process that just made it waits and sees it gone

    ::close (fd);
}
} // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder()
{
    // A start that removes abandoned folders may take a new one's lock before its maker does
    // and remove it; the maker then sees it gone and makes another.
    for (int attempt = 0; attempt < 10 && folder == juce::File(); ++attempt)
    {
        auto pattern = temporaryRoot().getChildFile (juce::String (prefix) + "XXXXXX").getFullPathName().toStdString();

        // mkdtemp creates the folder with mode 0700 and fails rather than reuse an existing name.
        if (::mkdtemp (pattern.data()) == nullptr)
            return;

        const juce::File made (pattern);
        const auto fd = openFolder (made);
        if (fd < 0)
            continue;

        // A file system without locks: nobody else can take the folder either.
        if (lockExclusively (fd, 0) != 0 || isStillAt (fd, made))
        {
            folder = made;
            lock = fd;
        }
        else
        {
            ::close (fd);
        }
    }
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    if (folder != juce::File())
        folder.deleteRecursively();

    if (lock >= 0)
        ::close (lock);
}

void PrivateTemporaryFolder::removeAbandoned()
{
    for (const auto& entry : juce::RangedDirectoryIterator (temporaryRoot(), false, juce::String (prefix) + "*", juce::File::findDirectories))
        if (hasOurName (entry.getFile().getFileName()) && !entry.getFile().isSymbolicLink())
            removeIfAbandoned (entry.getFile());
}
