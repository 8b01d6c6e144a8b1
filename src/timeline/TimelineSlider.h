#pragma once

#include "timeline/ScoreView.h"
#include "timeline/ScoreViewDelegate.h"
#include "timeline/Thumb.h"
#include "timeline/TimelineMath.h"
#include "timeline/TimelineSliderDelegate.h"
#include "ui/ScoreWaveform.h"
#include "ui/SpeakerButtonLookAndFeel.h"

#include <memory>

class ProjectDataController;

/**
    The timeline: a horizontal slider whose value is the play head in seconds, from 0 to the
    video's length. It draws a ruler of bar and beat ticks along its top; over it lie the section
    strip with the composed music's waveform, the waveform of the video's own sound, the
    play-head marker and the volume buttons of the two tracks, which show whether each is muted.

    The play head repaints the whole timeline every frame, and an hour's ruler has over ten
    thousand ticks: the ruler is kept as a picture between paints and drawn again only when the
    width, the tempo, the video's length or the display's scale changes.

    The transport bar gives it its look-and-feel and is its delegate; the video area sets tempo,
    videoDuration and the range. Message thread only.
*/
class TimelineSlider : public juce::Slider,
                       public ScoreViewDelegate
{
public:
    TimelineSlider (TimelineSliderDelegate* delegate, ProjectDataController* projectDataController);
    ~TimelineSlider() override;

    void paint (juce::Graphics&) override;

    /** Leaves the arrow keys to the editing page, which moves the play head and retypes sections with them. */
    bool keyPressed (const juce::KeyPress&) override;

    void resized() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    /** Centres the play-head marker on the current value. */
    void placeThumb();

    /** Where the section strip begins: 16 + 2 x rulerOffset (28). The bottom band of the same
        height lies below the lower waveform. */
    int stripTop() const noexcept { return (int) (16.0f + 2.0f * rulerOffset); }

    /** Replaces the strip's blocks with one per section of the project. The new blocks are not
        yet children of the strip and have no start: the video area's tempo update places them. */
    void resetMarkers();

    /** True when the strip's blocks are those of the project's sections, one each, in order. */
    bool showsProjectSections() const;

    /** Shows each volume button muted while its track's gain is at -60 dB or below. */
    void showTrackVolumes();

    //==============================================================================
    void onDragMarker (ScoreTime time, bool visible) override;
    void sectionTimeHasChanged (bool moved) override;
    void wantsToEraseSection (SectionView* view, bool ask) override;
    void didSelectPart (SectionView* view) override;
    void didDoubleSelectSection (SectionView* view) override;

    //==============================================================================
    TimelineSliderDelegate* delegate;
    /** The user is dragging the play head (not a section boundary). */
    bool isDragging = false;
    std::unique_ptr<ScoreView> scoreView;
    std::unique_ptr<ScoreWaveform> scoreWaveform;
    std::unique_ptr<Thumb> thumb;
    std::unique_ptr<juce::DrawableButton> volumeButton;
    std::unique_ptr<juce::DrawableButton> sourceVolumeButton;
    /** Not owned; read for the two track volumes and passed to the strip. */
    ProjectDataController* projectDataController;
    SpeakerButtonLookAndFeel volumeButtonLookAndFeel;
    SpeakerButtonLookAndFeel sourceVolumeButtonLookAndFeel;
    /** Beats per minute of the current Sound Universe; 0 until known. */
    double tempo = 0.0;
    /** Seconds; 0 until known. */
    double videoDuration = 0.0;
    /** Top of the ticks; the strip begins at 16 + 2 x rulerOffset. */
    float rulerOffset = 6.0f;

private:
    void updateRuler (float scale);
    void fillTicks (juce::Graphics& g, const std::vector<TimelineMath::RulerTick>& ticks, bool bars, juce::Colour colour) const;
    void showMuted (SpeakerButtonLookAndFeel& speaker, juce::Button& button, float gain);

    juce::Image ruler;
    int rulerWidth = -1;
    float rulerScale = 0.0f;
    double rulerTempo = 0.0;
    double rulerDuration = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimelineSlider)
};
