#pragma once

#include "engine/HistoryEvent.h"

/** Told by a Song whenever one of its tracks has been rendered anew. */
class SongDelegate
{
public:
    virtual ~SongDelegate() = default;

    /** Called on the rendering thread; event is the edit that caused the render. */
    virtual void didUpdateBuffers (unsigned long track, HistoryEvent event) = 0;
};
