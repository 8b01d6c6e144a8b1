#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

/** Writes whole buffers to POSIX file descriptors. Async-signal-safe. */
struct DescriptorWriter
{
    /** Writes every byte, resuming after interruptions and short writes; false on any failure. */
    static bool writeAll (int fd, const char* bytes, size_t numBytes) noexcept
    {
        while (numBytes > 0)
        {
            const auto written = ::write (fd, bytes, numBytes);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;

            bytes += written;
            numBytes -= static_cast<size_t> (written);
        }
        return true;
    }
};
