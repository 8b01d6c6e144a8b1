#include "services/AtomicFileWriter.h"

#include "services/DescriptorWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result failure (const juce::String& what, const juce::File& file, int error)
{
    return juce::Result::fail (what + " " + file.getFullPathName() + ": " + juce::String (std::strerror (error)));
}

mode_t modeFor (const juce::File& target)
{
    struct stat info {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0)
        return info.st_mode & 07777;

    return 0644;
}

void syncFolder (const juce::File& folder)
{
    const auto fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

juce::Result writeTemporary (const juce::File& temp, mode_t mode, const void* data, size_t numBytes)
{
    const auto fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return failure ("Cannot create", temp, errno);

    auto ok = DescriptorWriter::writeAll (fd, static_cast<const char*> (data), numBytes) && ::fsync (fd) == 0;
    auto error = errno;
    if (::close (fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }

    if (! ok)
    {
        ::unlink (temp.getFullPathName().toRawUTF8());
        return failure ("Cannot write", temp, error);
    }
    return juce::Result::ok();
}
} // namespace

juce::Result AtomicFileWriter::write (const juce::File& target, const void* data, size_t numBytes)
{
    const auto folder = target.getParentDirectory();
    const auto temp = folder.getNonexistentChildFile ("." + target.getFileName(), ".tmp", false);

    const auto written = writeTemporary (temp, modeFor (target), data, numBytes);
    if (written.failed())
        return written;

    if (::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const auto error = errno;
        ::unlink (temp.getFullPathName().toRawUTF8());
        return failure ("Cannot replace", target, error);
    }

    syncFolder (folder);
    return juce::Result::ok();
}

juce::Result AtomicFileWriter::writeText (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result AtomicFileWriter::writeText (const juce::File& target, const std::string& utf8Text)
{
    return write (target, utf8Text.data(), utf8Text.size());
}
