/*
 * Carries a previous crash trace over to the kept copy and starts the log afresh, then appends to
 * it on request. open() works in a fixed order: make the folders, count the old log's characters,
 * copy the log if it is long, reset it. The constructor turns the paths into plain C strings, so
 * the later steps need no juce::String. Counting and copying share ioBuffer and so must not
 * overlap.
 */
#include "services/LogFileStorage.h"

#include "tables/DescriptorWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::once_flag prepareOnce;
std::atomic<LogFileStorage*> processLog { nullptr };

void makeFolders (const char* path) noexcept
{
    SignalSafeText<PATH_MAX> partial;
    for (const char* c = path; *c != 0; ++c)
    {
        // For /home/u/Logs this makes /home and /home/u, and the call after the loop makes the
        // last folder; the leading slash is passed over while partial is still empty. Results are
        // ignored because mkdir also fails for a folder that exists.
        if (*c == '/' && ! partial.isEmpty())
            ::mkdir (partial.get(), 0755);
        partial.append (c, 1);
    }
    ::mkdir (partial.get(), 0755);
}
} // namespace

LogFileStorage::LogFileStorage (const juce::File& logFile, const juce::String& header)
{
    logPath.append (logFile.getFullPathName().toRawUTF8());
    keptPath.append (keptCopyOf (logFile).getFullPathName().toRawUTF8());
    folderPath.append (logFile.getParentDirectory().getFullPathName().toRawUTF8());
    headerLine.append (header.toRawUTF8()).append ("\r\n");
}

bool LogFileStorage::open() noexcept
{
    // A second caller gets false at once, perhaps while the first is still copying.
    if (opened.exchange (true))
        return false;

    makeFolders (folderPath.get());

    // A crashed log is emptied only once it is complete in the kept copy; when it cannot be
    // copied it stays as it is, so that the next run tries again instead of losing the report.
    constexpr auto limit = static_cast<size_t> (cleanLogCharacters);
    // A bare 22-character header is reset without a copy (22 <= 32); a missing log counts as 0 and
    // is created.
    if (countCharacters (limit) <= limit || appendLogToKeptCopy())
        resetToHeader();

    return true;
}

bool LogFileStorage::append (const char* text, size_t numBytes) noexcept
{
    const auto fd = ::open (logPath.get(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;

    const auto ok = DescriptorWriter::writeAll (fd, text, numBytes);
    // close can report a late write error, so its result counts too.
    return ::close (fd) == 0 && ok;
}

juce::File LogFileStorage::keptCopyOf (const juce::File& logFile)
{
    return logFile.getSiblingFile (logFile.getFileNameWithoutExtension() + ".lastCrash.txt");
}

void LogFileStorage::prepareProcessLog (const juce::File& logFile, const juce::String& header)
{
    std::call_once (prepareOnce, [&] { processLog.store (new LogFileStorage (logFile, header)); });
}

LogFileStorage* LogFileStorage::getProcessLog() noexcept
{
    return processLog.load();
}

//==============================================================================
ssize_t LogFileStorage::readSome (int fd) noexcept
{
    for (;;)
    {
        const auto got = ::read (fd, ioBuffer, sizeof (ioBuffer));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

/** Counts the Unicode characters of the UTF-8 log, stopping once the count passes `limit`. */
size_t LogFileStorage::countCharacters (size_t limit) noexcept
{
    const auto fd = ::open (logPath.get(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;

    size_t count = 0;
    // The character é is the bytes C3 A9; A9 & C0 gives 80, a continuation byte, so é counts once.
    // The limit is tested between blocks, not inside one.
    for (auto got = readSome (fd); got > 0 && count <= limit; got = readSome (fd))
        for (ssize_t i = 0; i < got; ++i)
            if ((static_cast<unsigned char> (ioBuffer[i]) & 0xc0) != 0x80)
                ++count;

    ::close (fd);
    return count;
}

bool LogFileStorage::appendLogToKeptCopy() noexcept
{
    const auto source = ::open (logPath.get(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;

    const auto target = ::open (keptPath.get(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    struct stat before {};
    const auto measured = target >= 0 && ::fstat (target, &before) == 0;
    auto ok = measured;

    ssize_t got = 0;
    while (ok && (got = readSome (source)) > 0)
        ok = DescriptorWriter::writeAll (target, ioBuffer, static_cast<size_t> (got));

    // got is 0 at the end of the log and -1 after a read error. The copy must reach the disk
    // before open() empties the log.
    ok = ok && got == 0 && ::fsync (target) == 0;
    if (! ok && measured)
        ::ftruncate (target, before.st_size); // no half log in the copy: the whole one comes next time
    if (target >= 0)
        ok = ::close (target) == 0 && ok;

    ::close (source);
    return ok;
}

void LogFileStorage::resetToHeader() noexcept
{
    const auto fd = ::open (logPath.get(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;

    DescriptorWriter::writeAll (fd, headerLine.get(), headerLine.size());
    ::close (fd);
}
