#pragma once

#include "editor/DebugView.h"
#include "editor/MediaSelector.h"
#include "editor/MediaSelectorDelegate.h"
#include "editor/VideoContainer.h"
#include "editor/VideoPlaceholder.h"
#include "editor/VideoPlayerComponentDelegate.h"
#include "timeline/TransportComponent.h"
#include "timeline/TransportComponentDelegate.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/ComponentBase.h"
#include "ui/FullscreenAlert.h"
#include "ui/PlayButtonLookAndFeel.h"
#include "ui/StopButtonLookAndFeel.h"

#include <atomic>
#include <memory>

class AudioKernel;
class Package;
class ProjectDataController;

/**
    The video area, which fills the editing page: the logo, the media selector, the save and
    export buttons and the QA panel on the left; the video (or the drop zone in its place) with
    its play/pause and stop buttons; the transport bar with the timeline along the bottom; and the
    export progress bar, shown over the video's place while a video export runs.

    The music drives the play head: a 16 ms timer moves it to the kernel's score position, and the
    video surface follows the same position while the music plays. The area starts and stops the
    video only; the editing page starts and stops the music when the video reports it started or
    stopped. Events of the children go up to the page, one level at a time.

    The three pointers are borrowed and outlive the area. Message thread only, except
    exportProgress, which a video export writes from its own thread.
*/
class VideoPlayerComponent : public ComponentBase,
                             public TransportComponentDelegate,
                             public MediaSelectorDelegate,
                             public juce::Timer
{
public:
    /** Without a surface the area makes its own, which follows the kernel's score position while
        the music plays. */
    VideoPlayerComponent (VideoPlayerComponentDelegate* delegate, ProjectDataController* projectDataController, AudioKernel* audioKernel, std::unique_ptr<VideoContainer> surface = {});
    ~VideoPlayerComponent() override;

    void minimisationStateChanged (bool isNowMinimised) override;
    void resized() override;

    //==============================================================================
    /**
        Loads the video into the surface and calls onLoaded once it is ready (at once when the URL
        is empty, which closes the surface, or is the one already loaded). A video the surface
        cannot play is reported in an alert; then onFailed (may be empty) is called instead.
    */
    void loadVideo (juce::URL url, std::function<void()> onLoaded, std::function<void()> onFailed = {});

    /** Closes the surface and shows the drop zone in its place; the timeline has no length. */
    void closeVideo();

    /** The alert's text for a load that failed with the error: a codec the player lacks gets the
        address where codecs can be found (when one is known). */
    static juce::String loadFailureMessage (const juce::String& error, const juce::String& codecPage);

    /** Stores the Sound Universe's tempo and lays the timeline and its section blocks out for it
        over the video's length (all at 0 while no video is loaded). */
    void setTempo (double beatsPerMinute, bool layOutSections);

    /** Shows a rendered track: 0 (the composed music) on the section strip, then refreshes the QA
        panel; 1 (the video's own sound) on the lower waveform, captioned while it has samples.
        Only the first channel is drawn; other tracks are ignored. */
    void setAudioBuffer (unsigned long track, const float* const* channels, unsigned long numSamples);

    /** Shows the package's name on the Sound Universe button. */
    void setCurrentAudioTrack (const Package* package);

    /** The section block under the play head, or null before a video is loaded or without blocks. */
    SectionView* getSectionViewOnPlayHead() const;

    /** Shows the dialog modally over the area; the callback (may be null) is told its result. */
    void presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback);

    /** Stops the video and puts it, and the music, back at the start. */
    void stopAndRewind();

    /** Asks for a rating of the music and a comment over the area; OK has the delegate send
        the audio log. Nothing without a kernel. */
    void showSendLogPopUp();

    /** The export progress bar takes the video's place until every export that showed it has
        hidden it again; it starts at 0 when nothing else was using it. */
    void showExportProgress();
    /** One export has ended; the last one puts the video (or its drop zone) back in place. */
    void hideExportProgress();

    //==============================================================================
    void onPlayPause() override;
    void onPlay() override;
    void onStop() override;
    void onTimelineChanged (float seconds) override;
    void sectionTimeHasChanged (bool moved) override;
    void onOpenVideoFileButtonClick() override;
    void onAudioTrackSelectorButtonClick() override;
    void didSelectSection (SectionView* view) override;
    void didDoubleSelectSection (SectionView* view) override;
    void wantsToEraseSection (SectionView* view, bool ask) override;
    void onAddSection() override;
    void onVolumeButton (unsigned long track, juce::Button* button) override;

    /** Moves the play head to the music's position and the progress bar to the export's. */
    void timerCallback() override;

    //==============================================================================
    std::unique_ptr<juce::DrawableButton> exportButton;
    std::unique_ptr<VideoContainer> videoContainer;
    std::unique_ptr<TransportComponent> transport;
    std::unique_ptr<VideoPlaceholder> videoPlaceholder;
    /** A running export's progress, 0 to 1; a video export writes it from its own thread. */
    std::atomic<double> exportProgress{ 0.0 };
    std::unique_ptr<juce::DrawableButton> playPauseButton;
    std::unique_ptr<juce::DrawableButton> stopButton;
    ProjectDataController* projectDataController;
    VideoPlayerComponentDelegate* delegate;
    std::unique_ptr<juce::ImageComponent> logo;
    std::unique_ptr<MediaSelector> mediaSelector;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<DebugView> debugView;
    PlayButtonLookAndFeel playButtonLookAndFeel;
    StopButtonLookAndFeel stopButtonLookAndFeel;
    /** The dialog window on show, if any. */
    std::unique_ptr<FullscreenAlert> currentAlert;
    /** exportProgress as the progress bar reads it, copied on every timer tick. */
    double shownExportProgress = 0.0;
    /** The exports showing the progress bar: the audio log and a video export can overlap. */
    int exportsShowingProgress = 0;
    std::unique_ptr<AnimatedProgressBar> progressBar;
    /** Beats per minute of the current Sound Universe; 0 until the first tempo update. */
    double tempo = 0.0;
    AudioKernel* audioKernel;

private:
    void videoLoadFinished (const juce::Result& result, const std::function<void()>& onLoaded, const std::function<void()>& onFailed);
    void setVideoDuration (double seconds);
    void updateVideoVisibility();
    void playbackStarted();
    void playbackStopped (bool rewind);
    void showPlaying (bool playing);
    void setScorePosition (int position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoPlayerComponent)
};
