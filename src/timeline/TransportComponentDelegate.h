#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SectionView;

/** What the transport bar reports to the video area that holds it. Message thread. */
class TransportComponentDelegate
{
public:
    virtual ~TransportComponentDelegate() = default;

    /** "+" was clicked during playback: pause before the section is added. */
    virtual void onPlayPause() = 0;

    /** The play head was let go after a drag that began during playback. */
    virtual void onPlay() = 0;

    /** The user began to drag the play head. */
    virtual void onStop() = 0;

    /** The user moved the play head (or stepped it with a key). */
    virtual void onTimelineChanged (float seconds) = 0;

    virtual void wantsToEraseSection (SectionView* view, bool ask) = 0;

    /** The strip wrote new section starts: moved is true after a block changed place. */
    virtual void sectionTimeHasChanged (bool moved) = 0;

    /** "+" asked the project for a section at the play head (it may have added none). */
    virtual void onAddSection() = 0;

    virtual void didSelectSection (SectionView* view) = 0;
    virtual void didDoubleSelectSection (SectionView* view) = 0;

    /** A volume button was clicked: track 0 is the composed music, 1 the video's own sound. */
    virtual void onVolumeButton (unsigned long track, juce::Button* button) = 0;
};
