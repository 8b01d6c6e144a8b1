#pragma once

#include "timeline/TimelineSlider.h"
#include "timeline/TimelineSliderDelegate.h"
#include "timeline/TransportComponentDelegate.h"
#include "ui/TimelineSliderLookAndFeel.h"

#include <memory>

class ProjectDataController;

/**
    The transport bar along the bottom of the video area: the timeline, the "+" that adds a
    section at the play head, and a floating label with the time under the pointer while the user
    drags the play head or a section boundary.

    It turns drags of the play head into stop, seek and play requests for the video area; a drag
    begun during playback resumes it at the end. The video area writes videoDuration, tempo and
    isPlaying, and moves the play head every frame with setVideoPosition. Message thread only.
*/
class TransportComponent : public juce::Component,
                           public TimelineSliderDelegate
{
public:
    TransportComponent (TransportComponentDelegate* delegate, ProjectDataController* projectDataController);
    ~TransportComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    void sectionTimeHasChanged (bool moved) override;
    void onDragSections (ScoreTime time, bool visible) override;
    void wantsToEraseSection (SectionView* view, bool ask) override;
    void didSelectPart (SectionView* view) override;
    void didDoubleSelectSection (SectionView* view) override;
    void onVolumeButton (unsigned long track, juce::Button* button) override;

    //==============================================================================
    /** Moves the play head, unless the user is dragging it. */
    void setVideoPosition (double seconds);

    /** A keyboard step of the play head: seeks and places the time label. The play head itself
        follows at the next position update. */
    void onTimelineSliderChanged (float seconds);

    /** Shows the time under the play head's or boundary's position, or hides the label. */
    void updateTooltip (double seconds, bool visible);

    /** What "+" does: nothing without a video; pauses playback, asks the project for a section
        at the play head, rebuilds the strip's blocks and reports the added section (also when the
        project had no room for one). */
    void addSection();

    //==============================================================================
    /** Seconds; 0 while no video is loaded, when "+" does nothing. */
    double videoDuration = 0.0;
    std::unique_ptr<TimelineSlider> timelineSlider;
    TransportComponentDelegate* delegate;
    /** Not owned; sections are added through it. */
    ProjectDataController* projectDataController;
    TimelineSliderLookAndFeel timelineSliderLookAndFeel;
    std::unique_ptr<juce::Label> timeTooltip;
    std::unique_ptr<juce::TextButton> addSectionButton;
    /** Follows the video area's playback notifications. */
    bool isPlaying = false;
    /** isPlaying when the user began to drag the play head (or stepped it with a key). */
    bool wasPlayingBeforeDrag = false;
    /** Beats per minute of the current Sound Universe; 0 until the first tempo update, when a
        dragged boundary's time reads as 0. */
    double tempo = 0.0;
    int tooltipWidth = 52;

private:
    float playHead() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportComponent)
};
