#pragma once

#include "engine/QALogFeedback.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SectionView;

/** What the video area reports to the editing page. Message thread. */
class VideoPlayerComponentDelegate
{
public:
    virtual ~VideoPlayerComponentDelegate() = default;

    /** The video button of the media selector or the drop zone's browse button was clicked. */
    virtual void onOpenVideoFileButtonClick() = 0;

    /** The Sound Universe button was clicked. */
    virtual void onAudioTrackSelectorButtonClick() = 0;

    virtual void onExportButtonClick() = 0;
    virtual void onSaveButtonClick() = 0;

    /** The video started (true, at its position in seconds) or stopped (false, at its position,
        or 0 when it stopped at its end). */
    virtual void onPlayStop (bool playing, float seconds) = 0;

    virtual void wantsToEraseSection (SectionView* view, bool ask) = 0;

    /** The timeline wrote new section starts: moved is true after a block changed place. */
    virtual void sectionTimeHasChanged (bool moved) = 0;

    /** "+" asked the project for a section at the play head; added is always true. */
    virtual void onSectionCountChanged (bool added) = 0;

    /** Stops the Sound Universe pre-listen. */
    virtual void onStopPreListen() = 0;

    virtual void didSelectSection (SectionView* view) = 0;

    /** A volume button of the timeline was clicked: track 0 is the composed music, 1 the video's own sound. */
    virtual void onVolumeButton (unsigned long track, juce::Button* button) = 0;

    /** The QA panel's tester rated the music: the audio log is to be written and sent. */
    virtual void onSendAudioLog (const QALogFeedback& feedback) = 0;
};
