#include "engine/ScorePart.h"

#include "tables/PartDescriptors.h"

ScorePart::ScorePart (TimeMarker marker)
    : timeMarker (std::move (marker))
{
    lufsFallbackLoops.max_load_factor (1.0f);

    if (auto* row = getPartDescriptor (timeMarker.type))
    {
        row->loopCount.redraw();
        row->eventCount.redraw();
        maxLoopCount = row->loopCount.value;
        loopCount = row->loopCount.value;
        eventCount = row->eventCount.value;
    }
}

bool compareParts (const ScorePart& a, const ScorePart& b) noexcept
{
    return a.timeMarker.scoreTime.inBeats() < b.timeMarker.scoreTime.inBeats();
}
