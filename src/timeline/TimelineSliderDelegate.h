#pragma once

#include "engine/ScoreTime.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SectionView;

/** What the timeline reports to the transport bar that holds it. Message thread. */
class TimelineSliderDelegate
{
public:
    virtual ~TimelineSliderDelegate() = default;

    /** The strip wrote new section starts: moved is true after a block changed place. */
    virtual void sectionTimeHasChanged (bool moved) = 0;

    /** The snapped start of a dragged boundary; visible is false on the release. */
    virtual void onDragSections (ScoreTime time, bool visible) = 0;

    virtual void wantsToEraseSection (SectionView* view, bool ask) = 0;
    virtual void didSelectPart (SectionView* view) = 0;
    virtual void didDoubleSelectSection (SectionView* view) = 0;

    /** A volume button was clicked: track 0 is the composed music, 1 the video's own sound. */
    virtual void onVolumeButton (unsigned long track, juce::Button* button) = 0;
};
