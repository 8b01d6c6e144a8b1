/*
 * Joins the video surface, drop zone, buttons, transport bar and export bar into one area and
 * passes the user's actions to the delegate. Play and stop go to videoContainer, whose
 * notifications come back through playbackStarted and playbackStopped and are handed to the
 * delegate; a seek sets the video and the score position together. A timer copies the score
 * position to the transport and the export's progress to the bar. Loading a video runs from
 * loadVideo to videoLoadFinished, which sets the duration and visibility before it reports
 * success.
 */
#include "editor/VideoPlayerComponent.h"

#include "editor/FfmpegVideoContainer.h"
#include "editor/VideoAreaLayout.h"
#include "engine/AudioKernel.h"
#include "engine/Package.h"
#include "services/DeploymentSettings.h"
#include "timeline/SectionStripMath.h"
#include "ui/AlertPopUp.h"
#include "ui/ResourceIcon.h"
#include "ui/SendLogPopUp.h"

namespace
{
using Slot = AudioKernel::Slot;

/** The surface of the editing page: while the music plays, the picture follows its position. */
std::unique_ptr<VideoContainer> makeSurface (AudioKernel* kernel)
{
    auto surface = std::make_unique<FfmpegVideoContainer>();
    // The clock keeps the plain kernel pointer, so the kernel must outlive the surface. An empty
    // result means that the music gives no time to follow.
    surface->setMasterClock ([kernel]() -> std::optional<double>
        {
        if (kernel == nullptr || !kernel->isPlaying (Slot::score) || kernel->getSong (Slot::score) == nullptr)
            return std::nullopt;

        // Samples divided by samples per second: position 88200 at 44100 Hz is 2 seconds.
        return kernel->getPosition (Slot::score) / kernel->getSampleRate(); });
    return surface;
}

std::unique_ptr<juce::DrawableButton> makeImageButton (const juce::String& name)
{
    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    button->setWantsKeyboardFocus (false);
    return button;
}
} // namespace

// A surface passed in is used as it is; a null one is replaced by the FFmpeg surface that follows
// the kernel's score. The progress bar is bound to shownExportProgress, which the timer refreshes.
VideoPlayerComponent::VideoPlayerComponent (VideoPlayerComponentDelegate* areaDelegate, ProjectDataController* controller, AudioKernel* kernel, std::unique_ptr<VideoContainer> surface)
    : exportButton (makeImageButton ("Export"))
    , videoContainer (surface != nullptr ? std::move (surface) : makeSurface (kernel))
    , transport (std::make_unique<TransportComponent> (this, controller))
    , videoPlaceholder (std::make_unique<VideoPlaceholder>())
    , playPauseButton (makeImageButton ("Play/Pause"))
    , stopButton (makeImageButton ("Stop"))
    , projectDataController (controller)
    , delegate (areaDelegate)
    , logo (std::make_unique<juce::ImageComponent>())
    , mediaSelector (std::make_unique<MediaSelector> (this, controller))
    , saveButton (std::make_unique<juce::TextButton> ("Save Project"))
    , debugView (std::make_unique<DebugView> (kernel, controller))
    , progressBar (std::make_unique<AnimatedProgressBar> (shownExportProgress))
    , audioKernel (kernel)
{
    logo->setImage (ResourceIcon::getImage ("wordmark_png"));

    // The order is also the stacking order, later children in front: the drop zone lies over the
    // video so that it can take drops, and the progress bar lies over both.
    for (auto* child : std::initializer_list<juce::Component*>{ logo.get(), mediaSelector.get(), saveButton.get(), exportButton.get(), transport.get(), videoContainer.get(), videoPlaceholder.get(), playPauseButton.get(), stopButton.get(), progressBar.get(), debugView.get() })
        addAndMakeVisible (child);

    saveButton->onClick = [this]
    { delegate->onSaveButtonClick(); };
    exportButton->onClick = [this]
    { delegate->onExportButtonClick(); };
    debugView->sendLogButton->onClick = [this]
    { showSendLogPopUp(); };

    // The button makes its own copies of the drawable, so the icon may go at the end of this
    // block.
    if (auto icon = ResourceIcon::createDrawable ("export_svg"))
        exportButton->setImages (icon.get());

    videoContainer->onPlaybackStarted = [this]
    { playbackStarted(); };
    videoContainer->onPlaybackStopped = [this] (bool rewind)
    { playbackStopped (rewind); };

    // The drop zone stands in the video's place until a video is loaded.
    videoContainer->setVisible (false);
    progressBar->setVisible (false);

    videoPlaceholder->browseButton->onClick = [this]
    { delegate->onOpenVideoFileButtonClick(); };

    playPauseButton->setLookAndFeel (&playButtonLookAndFeel);
    playPauseButton->onClick = [this]
    { onPlayPause(); };
    stopButton->setLookAndFeel (&stopButtonLookAndFeel);
    stopButton->onClick = [this]
    { stopAndRewind(); };

    debugView->setVisible (false);
    // Every 16 ms is about 60 updates a second.
    startTimer (16);

    // The page keeps the keyboard after a click on these.
    saveButton->setWantsKeyboardFocus (false);
}

VideoPlayerComponent::~VideoPlayerComponent()
{
    // The callback uses the transport and the kernel, so it is stopped before any member is
    // destroyed.
    stopTimer();

    // The play and stop buttons point to look-and-feel objects that are members here; they are
    // detached so that no button is left with a pointer to a destroyed one.
    for (auto* button : std::initializer_list<juce::Button*>{ saveButton.get(), exportButton.get(), playPauseButton.get(), stopButton.get() })
        button->setLookAndFeel (nullptr);
}

void VideoPlayerComponent::minimisationStateChanged (bool isNowMinimised)
{
    // JUCE calls resized by itself only when the size changes, which restoring a window need not
    // do, so the layout is run again by hand.
    if (!isNowMinimised)
        resized();
}

void VideoPlayerComponent::resized()
{
    const auto layout = VideoAreaLayout::forSize (getWidth(), getHeight());
    logo->setBounds (layout.logo);
    mediaSelector->setBounds (layout.mediaSelector);
    saveButton->setBounds (layout.saveButton);
    exportButton->setBounds (layout.exportButton);
    videoContainer->setBounds (layout.video);
    videoPlaceholder->setBounds (layout.video);
    playPauseButton->setBounds (layout.playPauseButton);
    stopButton->setBounds (layout.stopButton);
    transport->setBounds (layout.transport);
    progressBar->setBounds (layout.progressBar);
    debugView->setBounds (layout.debugView);
}

//==============================================================================
void VideoPlayerComponent::loadVideo (juce::URL url, std::function<void()> onLoaded, std::function<void()> onFailed)
{
    // An empty URL is a request to have no video, and fulfilling it counts as a successful load.
    // onLoaded is called without a check on every successful path and must not be empty; onFailed
    // may be.
    if (url.isEmpty())
    {
        closeVideo();
        onLoaded();
        return;
    }

    // The current video is not loaded again: its position, volume and duration stay as they are.
    if (url == videoContainer->getCurrentVideoURL())
    {
        onLoaded();
        return;
    }

    updateVideoVisibility();
    // The result arrives later, when this component may already be gone; the pointer then reads as
    // null and the result is dropped.
    juce::Component::SafePointer<VideoPlayerComponent> area (this);
    videoContainer->loadAsync (url, [area, onLoaded = std::move (onLoaded), onFailed = std::move (onFailed)] (const juce::URL&, juce::Result result)
        {
        if (area != nullptr)
            area->videoLoadFinished (result, onLoaded, onFailed); });
}

void VideoPlayerComponent::videoLoadFinished (const juce::Result& result, const std::function<void()>& onLoaded, const std::function<void()>& onFailed)
{
    if (result.failed())
    {
        const auto message = loadFailureMessage (result.getErrorMessage(), DeploymentSettings::current().codecDownloadPage);
        // The codec hint's four lines need a taller card than one line does, or its address is cut off.
        const auto height = message.containsChar ('\n') ? 300 : 220;
        presentPopUp (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, "Couldn't load the file!", message, "Ok", juce::String(), juce::String()), 400, height, {});

        if (onFailed)
            onFailed();

        return;
    }

    // A duration of 0 stands for "no video" in getSectionViewOnPlayHead and setVideoDuration, so a
    // loaded video that reports 0 is given 0.1 seconds instead.
    setVideoDuration (juce::jmax (videoContainer->getVideoDuration(), 0.1));
    // A new video starts with its own sound silent, until something sets the volume again.
    videoContainer->setAudioVolume (0.0f);
    videoContainer->setPlayPosition (0.0);
    updateVideoVisibility();
    onLoaded();
}

void VideoPlayerComponent::closeVideo()
{
    // The container goes first, because updateVideoVisibility decides by its URL, which closing
    // clears.
    videoContainer->closeVideo();
    setVideoDuration (0.0);
    updateVideoVisibility();
}

juce::String VideoPlayerComponent::loadFailureMessage (const juce::String& error, const juce::String& codecPage)
{
    // The comparison is with the exact text that VideoContainer promises for a codec it cannot
    // decode. The line breaks added below are also what makes videoLoadFinished choose the taller
    // card.
    if (error != "Unsupported stream" || codecPage.isEmpty())
        return error;

    return error + "\n\nYou may need to install the right codecs. You can find them at " + codecPage;
}

void VideoPlayerComponent::setVideoDuration (double seconds)
{
    // Only the transport and the slider's range change here. The slider's and the strip's own
    // copies of the duration are written by setTempo, which has to run after this for them to
    // match.
    transport->videoDuration = seconds;
    auto& slider = *transport->timelineSlider;
    // Without a video the range is that of a slider with no length: 0 to 1.
    slider.setRange (0.0, seconds > 0.0 ? seconds : 1.0, 0.0);
    slider.repaint();
}

void VideoPlayerComponent::updateVideoVisibility()
{
    // Nothing else repaints the selector when the video changes.
    mediaSelector->showVideoName();

    const auto hasVideo = !videoContainer->getCurrentVideoURL().isEmpty();
    videoContainer->setVisible (hasVideo);
    // Made transparent rather than invisible, because an invisible component would get no drops.
    // The browse button needs hiding of its own, since a transparent button could still be
    // clicked.
    videoPlaceholder->setAlpha (hasVideo ? 0.0f : 1.0f);
    videoPlaceholder->browseButton->setVisible (!hasVideo);
}

// Tempo and duration are held by the transport, the slider and the strip alike. All copies are
// written before the sections are placed and the slider is laid out, so that neither works with a
// mix of old and new values. The second argument is ignored.
void VideoPlayerComponent::setTempo (double beatsPerMinute, bool)
{
    tempo = beatsPerMinute;
    const auto duration = transport->videoDuration;
    auto& slider = *transport->timelineSlider;
    auto& strip = *slider.scoreView;

    transport->tempo = beatsPerMinute;
    slider.tempo = beatsPerMinute;
    slider.videoDuration = duration;
    strip.tempo = beatsPerMinute;
    strip.videoDuration = duration;

    strip.placeSections();
    slider.resized();
}

void VideoPlayerComponent::setAudioBuffer (unsigned long track, const float* const* channels, unsigned long numSamples)
{
    // Only the first channel is used. With no channels, or a null first one, the count is forced
    // to 0 whatever numSamples says, so the waveform is never told to read from a null pointer.
    const auto* samples = channels != nullptr ? channels[0] : nullptr;
    const auto count = samples != nullptr ? (size_t) numSamples : size_t{ 0 };
    auto& slider = *transport->timelineSlider;

    // Track 0 is drawn in the section strip and track 1 in the score waveform, whose label shows
    // only while there are samples. Other tracks are ignored.
    if (track == 0)
    {
        slider.scoreView->sampleWaveform->loadSamples (samples, count);
        debugView->update();
    }
    else if (track == 1)
    {
        slider.scoreWaveform->waveform->loadSamples (samples, count);
        slider.scoreWaveform->label->setVisible (count != 0);
    }
}

void VideoPlayerComponent::setCurrentAudioTrack (const Package* package)
{
    // Without a package the button keeps its last text.
    if (package != nullptr)
        mediaSelector->soundUniverseButton->setButtonText (juce::String (package->name));
}

SectionView* VideoPlayerComponent::getSectionViewOnPlayHead() const
{
    const auto& slider = *transport->timelineSlider;

    if (transport->videoDuration == 0.0 || slider.scoreView == nullptr)
        return nullptr;

    // The starts are collected in the order of the views, so the index found below fits both
    // lists. The result is borrowed from the strip, which keeps ownership.
    const auto& views = slider.scoreView->sectionViewManager.views;
    std::vector<double> starts;

    for (const auto& view : views)
        starts.push_back (view->settings->timeMarker.scoreTime.inBeats());

    // The slider holds seconds and the sections hold beats: 4 seconds at tempo 120 is 4 / 0.5,
    // beat 8.
    const auto index = SectionStripMath::sectionAtBeat (starts, slider.getValue() / (60.0 / slider.tempo));
    return index ? views[*index].get() : nullptr;
}

void VideoPlayerComponent::presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback)
{
    FullscreenAlert::show (currentAlert, this, std::move (popUp), width, height, std::move (callback));
}

void VideoPlayerComponent::stopAndRewind()
{
    // onStop clears the playing flag without repainting, and a video that was already paused sends
    // no stop notification. The button and the score position are therefore updated here as well.
    onStop();
    videoContainer->setPlayPosition (0.0);
    showPlaying (false);
    setScorePosition (0);
}

void VideoPlayerComponent::showSendLogPopUp()
{
    if (audioKernel == nullptr)
        return;

    auto popUp = std::make_unique<SendLogPopUp>();
    auto* dialog = popUp.get();
    // The dialog is modal without blocking, so this component may be destroyed before the user
    // answers.
    juce::Component::SafePointer<VideoPlayerComponent> area (this);

    // The window holding the dialog calls back before it lets the dialog go.
    auto send = [area, dialog] (int result)
    {
        // Only result 1 sends the log; any other way of closing the dialog discards the text.
        if (result == 1 && area != nullptr)
            area->delegate->onSendAudioLog (dialog->getFeedback());
    };
    presentPopUp (std::move (popUp), 400, 360, std::unique_ptr<juce::ModalComponentManager::Callback> (juce::ModalCallbackFunction::create (send)));
}

void VideoPlayerComponent::showExportProgress()
{
    // Exports are counted, as a new one may show its progress before the last has hidden its own.
    // Only the first resets the bar, and both values are reset so that it does not show the
    // previous export's end until the next timer tick.
    if (exportsShowingProgress++ == 0)
    {
        exportProgress = 0.0;
        shownExportProgress = 0.0;
    }
    videoContainer->setVisible (false);
    progressBar->setVisible (true);
}

void VideoPlayerComponent::hideExportProgress()
{
    // With two exports counted, the first call leaves 1 and the bar stays; the second leaves 0 and
    // hides it. A call too many stops at 0, so the next export still counts as the first.
    exportsShowingProgress = juce::jmax (0, exportsShowingProgress - 1);

    if (exportsShowingProgress > 0)
        return;

    progressBar->setVisible (false);
    // Brings the surface back only if a video is loaded.
    updateVideoVisibility();
}

//==============================================================================
void VideoPlayerComponent::onPlayPause()
{
    if (videoContainer->getCurrentVideoURL().isEmpty())
        return;

    // Read before the call below, which changes the state that the button must then show.
    const auto wasPlaying = videoContainer->isPlaying();

    if (wasPlaying)
        videoContainer->stop();
    else
        videoContainer->play();

    showPlaying (!wasPlaying);
}

void VideoPlayerComponent::onPlay()
{
    videoContainer->play();
    showPlaying (true);
}

void VideoPlayerComponent::onStop()
{
    videoContainer->stop();
    // The stop notification that follows repaints the button.
    playButtonLookAndFeel.isPlaying = false;
}

void VideoPlayerComponent::onTimelineChanged (float seconds)
{
    videoContainer->setPlayPosition (seconds);

    // The score counts in samples: 2.5 seconds at 44100 Hz is position 110250, with fractions cut
    // off.
    if (audioKernel != nullptr)
        setScorePosition ((int) (seconds * audioKernel->getSampleRate()));
}

void VideoPlayerComponent::sectionTimeHasChanged (bool moved)
{
    delegate->sectionTimeHasChanged (moved);
}

void VideoPlayerComponent::onOpenVideoFileButtonClick()
{
    delegate->onOpenVideoFileButtonClick();
}

void VideoPlayerComponent::onAudioTrackSelectorButtonClick()
{
    delegate->onAudioTrackSelectorButtonClick();
}

void VideoPlayerComponent::didSelectSection (SectionView* view)
{
    if (delegate != nullptr)
        delegate->didSelectSection (view);

    // A null view clears the panel's selection.
    debugView->setSelectedSection (view != nullptr ? view->settings : nullptr);
    debugView->update();
}

void VideoPlayerComponent::didDoubleSelectSection (SectionView* view)
{
    // Guards the division below; without a tempo a beat has no time.
    if (tempo <= 0.0)
        return;

    const auto beats = view->settings->timeMarker.scoreTime.inBeats();
    // The reverse of the conversion in getSectionViewOnPlayHead: beat 8 at tempo 120 is 0.5 * 8, 4
    // seconds. The seek moves both video and score.
    onTimelineChanged ((float) (60.0 / tempo * beats));
}

void VideoPlayerComponent::wantsToEraseSection (SectionView* view, bool ask)
{
    delegate->wantsToEraseSection (view, ask);
}

void VideoPlayerComponent::onAddSection()
{
    delegate->onSectionCountChanged (true);
}

void VideoPlayerComponent::onVolumeButton (unsigned long track, juce::Button* button)
{
    if (delegate != nullptr)
        delegate->onVolumeButton (track, button);
}

//==============================================================================
void VideoPlayerComponent::timerCallback()
{
    // The transport follows the score's position, not the video's, so the two must be set together
    // on every seek.
    if (audioKernel != nullptr)
        transport->setVideoPosition ((float) audioKernel->getPosition (Slot::score) / (float) audioKernel->getSampleRate());

    // The bar reads a plain value on this thread (and repaints itself); the export writes the atomic on its own.
    shownExportProgress = exportProgress.load (std::memory_order_relaxed);
}

void VideoPlayerComponent::playbackStarted()
{
    const auto seconds = (float) videoContainer->getPlayPosition();
    delegate->onPlayStop (true, seconds);
    transport->isPlaying = true;
    showPlaying (true);
}

void VideoPlayerComponent::playbackStopped (bool rewind)
{
    const auto duration = (float) videoContainer->getVideoDuration();
    const auto position = (float) videoContainer->getPlayPosition();
    // At its end the video still reports its duration as the position. The tolerance of a
    // millisecond absorbs rounding: 11.9995 of 12 seconds counts as the end.
    const auto atEnd = std::abs (duration - position) < 0.001f;

    if (rewind || atEnd)
        setScorePosition (0);

    // The video returns to 0 just after this notification, so at the end the delegate is told 0
    // rather than the duration still reported.
    const auto seconds = atEnd ? 0.0f : (float) videoContainer->getPlayPosition();
    delegate->onPlayStop (false, seconds);
    transport->isPlaying = false;
    showPlaying (false);
}

void VideoPlayerComponent::showPlaying (bool playing)
{
    // The look-and-feel is a separate object, so changing its flag does not redraw the button; the
    // repaint does.
    playButtonLookAndFeel.isPlaying = playing;
    playPauseButton->repaint();
}

void VideoPlayerComponent::setScorePosition (int position)
{
    // The position is in samples. Without a score song there is nothing to move.
    if (audioKernel != nullptr && audioKernel->getSong (Slot::score) != nullptr)
        audioKernel->setPosition (Slot::score, position);
}
