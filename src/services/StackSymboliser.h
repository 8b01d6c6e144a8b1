#pragma once

#include "services/SignalSafeText.h"

/**
    Describes the return addresses of a stack trace from inside a signal handler: each address
    is looked up with dladdr and the addresses of one image are named together by the system's
    addr2line tool, started with fork and exec (no shell) and stopped by a watchdog when it
    hangs. Nothing allocates after prepare().

    A description is, first that applies: the address in hexadecimal when it lies in no image;
    the tool's answer ("function at file:line"); the image path, the image's own symbol when it
    has one, and " + 0x" with the offset from the image's load address.

    Thread: prepare() once in normal code; describe() from one thread at a time.
*/
class StackSymboliser
{
public:
    static constexpr int maxFrames = 128;
    using Description = SignalSafeText<1024>;

    /** Finds the tool and this program's path and loads what the unwinder needs. */
    static void prepare();

    /** Fills descriptions[0 .. count) for frames[0 .. count); count is at most maxFrames. */
    static void describe (void* const* frames, int count, Description* descriptions) noexcept;
};
