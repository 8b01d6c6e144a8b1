#pragma once

#include "engine/HistoryEvent.h"

/** Told by the AudioKernel when a track of the score song has been rendered anew. */
class AudioKernelDelegate
{
public:
    virtual ~AudioKernelDelegate() = default;

    /**
        Called on the message thread, before the kernel call that rendered returns. event is
        the edit that caused the render (HistoryEvent::None for no undo entry).
    */
    virtual void didUpdateBuffers (unsigned long track, HistoryEvent event) = 0;
};
