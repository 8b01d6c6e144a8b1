/*
 * Replaces a file by way of a temporary sibling: openTemporary reserves a numbered name, the
 * content is written and synced, and renameOver swaps it in. The streaming write does all this
 * through one descriptor, while createTemporarySibling and replace split it in two so that other
 * code can fill the file by name in between. Errors travel in errno, which is copied before a
 * cleanup call can overwrite it. The numbered names let removeLeftovers recognise abandoned
 * temporaries later.
 */
#include "services/AtomicFileWriter.h"

#include "tables/DescriptorWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result failure (const juce::String& what, const juce::File& file, int error)
{
    return juce::Result::fail (what + " " + file.getFullPathName() + ": " + juce::String (std::strerror (error)));
}

// The mode requested for the temporary: the target's permission, set-id and sticky bits, or 0644
// when stat fails, as it does for a new target.
mode_t modeFor (const juce::File& target)
{
    struct stat info
    {
    };
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
        return info.st_mode & 07777;

    return 0644;
}

// The rename is recorded in the folder, so the folder needs its own sync to make it last through a
// power cut. A failure is not reported, because the target already has its new content by then.
void syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

/** A new temporary beside target, opened for writing; -1 with errno set when none can be made. */
int openTemporary (const juce::File& target, juce::File& temporary)
{
    const auto folder = target.getParentDirectory();
    const auto mode = modeFor (target);

    for (int n = 1; n <= AtomicFileWriter::maxTemporaries; ++n)
    {
        temporary = folder.getChildFile (AtomicFileWriter::temporaryName (target, n));
        const auto fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // O_EXCL makes open fail with EEXIST when the name is taken, and only that error moves on
        // to the next number. Another one, such as a missing folder, would just repeat.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

/** Flushes and closes fd; false with errno set when either fails. */
bool syncAndClose (int fd)
{
    auto ok = ::fsync (fd) == 0;
    auto error = errno;
    // close runs even after a failed sync, so the descriptor is not leaked, but the first error is
    // the one reported.
    if (::close (fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

/** The n in a name that temporaryName could have made for target, or 0. */
int temporaryNumber (const juce::File& target, const juce::String& name)
{
    const auto extension = target.getFileExtension();
    if (!name.startsWithChar ('.') || !name.endsWith (extension))
        return 0;

    const auto rest = name.dropLastCharacters (extension.length());
    const auto digits = rest.fromLastOccurrenceOf (".tmp-", false, false);
    // fromLastOccurrenceOf returns the whole text when the marker is absent, hence the comparison
    // with rest. Four digits are enough for 1000 and keep getIntValue far from overflow.
    if (digits.isEmpty() || digits.length() > 4 || digits == rest || !digits.containsOnly ("0123456789") || digits.startsWithChar ('0'))
        return 0;

    const auto n = digits.getIntValue();
    // Rebuilding the name is the decisive test, as it also covers a shortened stem. For
    // "song.txt", ".song.tmp-12.txt" gives 12, while ".other.tmp-12.txt" gives 0.
    return n <= AtomicFileWriter::maxTemporaries && name == AtomicFileWriter::temporaryName (target, n) ? n : 0;
}

juce::Result renameOver (const juce::File& target, const juce::File& temporary)
{
    // Both names are in one folder, so rename replaces the target in a single step.
    if (::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const auto error = errno;
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return failure ("Cannot replace", target, error);
    }

    syncFolder (target.getParentDirectory());
    return juce::Result::ok();
}
} // namespace

juce::String AtomicFileWriter::temporaryName (const juce::File& target, int n, size_t maxBytes)
{
    const auto extension = target.getFileExtension();
    const auto marker = ".tmp-" + juce::String (n);
    // The 1 is the leading dot. For "song.txt" and n = 12 the fixed part is 1 + 7 + 4 = 12 bytes,
    // which leaves 243 of 255 for the stem.
    const auto fixedBytes = 1 + marker.getNumBytesAsUTF8() + extension.getNumBytesAsUTF8();

    auto stem = target.getFileNameWithoutExtension();
    while (stem.isNotEmpty() && fixedBytes + stem.getNumBytesAsUTF8() > maxBytes)
        stem = stem.dropLastCharacters (1);

    return "." + stem + marker + extension;
}

void AtomicFileWriter::removeLeftovers (const juce::File& target)
{
    namespace fs = std::filesystem;
    // With the error_code forms a missing or unreadable folder ends the loop instead of throwing.
    std::error_code error;

    for (fs::directory_iterator entry (target.getParentDirectory().getFullPathName().toStdString(), error), end; !error && entry != end; entry.increment (error))
    {
        const auto name = juce::String::fromUTF8 (entry->path().filename().c_str());

        // A link or a folder of that name is not something this writer made.
        std::error_code unreadable;
        if (temporaryNumber (target, name) > 0 && entry->symlink_status (unreadable).type() == fs::file_type::regular)
            ::unlink (entry->path().c_str());
    }
}

juce::Result AtomicFileWriter::write (const juce::File& target, const std::function<bool (int fd)>& writeContent)
{
    juce::File temporary;
    const auto fd = openTemporary (target, temporary);
    if (fd < 0)
        return failure ("Cannot create", temporary, errno);

    auto ok = writeContent (fd);
    // Copied at once, since close may change errno. A failed write skips the sync because the
    // temporary is thrown away.
    auto error = errno;
    if (!ok)
        ::close (fd);
    else if (!syncAndClose (fd))
    {
        ok = false;
        error = errno;
    }

    if (!ok)
    {
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return failure ("Cannot write", temporary, error);
    }
    return renameOver (target, temporary);
}

juce::Result AtomicFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    return write (target, [data, numBytes] (int fd)
        { return DescriptorWriter::writeAll (fd, static_cast<const char*> (data), numBytes); });
}

juce::Result AtomicFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result AtomicFileWriter::writeText (const juce::File& target, const std::string& utf8Text)
{
    return write (target, utf8Text.data(), utf8Text.size());
}

juce::File AtomicFileWriter::createTemporarySibling (const juce::File& target)
{
    juce::File temporary;
    // Only the name matters here: the empty file left after the close keeps it reserved until the
    // other writer opens it.
    const auto fd = openTemporary (target, temporary);
    if (fd < 0)
        return {};

    ::close (fd);
    return temporary;
}

juce::Result AtomicFileWriter::replace (const juce::File& target, const juce::File& temporary)
{
    // A descriptor opened for reading will do, since fsync flushes the file's data whichever
    // descriptor wrote it.
    const auto fd = ::open (temporary.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !syncAndClose (fd))
    {
        const auto error = errno;
        ::unlink (temporary.getFullPathName().toRawUTF8());
        return failure ("Cannot write", temporary, error);
    }
    return renameOver (target, temporary);
}
