#pragma once

#include "engine/ScoreTime.h"

class SectionView;

/** What the section strip reports to the timeline that holds it. Message thread. */
class ScoreViewDelegate
{
public:
    virtual ~ScoreViewDelegate() = default;

    /** A boundary is being dragged: the snapped start of the section whose start moves; visible
        is true during the drag and false on its release. */
    virtual void onDragMarker (ScoreTime time, bool visible) = 0;

    /** New starts were written into the project's sections: moved is true after a block changed
        place, false after a boundary drag. */
    virtual void sectionTimeHasChanged (bool moved) = 0;

    virtual void wantsToEraseSection (SectionView* view, bool ask) = 0;
    virtual void didSelectPart (SectionView* view) = 0;
    virtual void didDoubleSelectSection (SectionView* view) = 0;
};
