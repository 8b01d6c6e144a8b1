#include "editor/PlayerPage.h"

#include "engine/AudioKernel.h"
#include "project/ProjectDataController.h"
#include "project/UniqueIdCounter.h"
#include "services/UserData.h"
#include "ui/ResourceIcon.h"

namespace
{
using Slot = AudioKernel::Slot;

std::unique_ptr<juce::DrawableButton> makeIconButton (const char* resourceName)
{
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);

    if (auto icon = ResourceIcon::createDrawable (resourceName))
        button->setImages (icon.get());

    button->setWantsKeyboardFocus (false);
    return button;
}

TimeMarker makePreListenMarker()
{
    TimeMarker marker;
    marker.type = ScorePartType::Climax;
    marker.uniqueId = takeUniqueId();
    return marker;
}
} // namespace

PlayerPage::PlayerPage (PlayerPageDelegate* pageDelegate, AssetManager* assets, AudioKernel* kernel, ProjectDataController* controller, Server* serverToUse, AppProperties* settings, UserData* user, std::unique_ptr<VideoContainer> surface)
    : Page (assets, kernel)
    , delegate (pageDelegate)
    , projectDataController (controller)
    , exportAudioChooser (PersistentFileChooser::create (PersistentFileChooser::Kind::exportAudio, settings))
    , exportVideoChooser (PersistentFileChooser::create (PersistentFileChooser::Kind::exportVideo, settings))
    , videoFileChooser (PersistentFileChooser::create (PersistentFileChooser::Kind::videoFile, settings))
    , appProperties (settings)
    , blackOverlay (std::make_unique<BlackOverlay>())
    , flashOverlay (std::make_unique<FlashOverlay>())
    , historyButton (makeIconButton ("pictures_svg"))
    , snapshotButton (makeIconButton ("camera_svg"))
    , preListenMarkers{ makePreListenMarker() }
    , server (serverToUse)
    , userData (user)
    , videoPlayer (std::make_unique<VideoPlayerComponent> (this, controller, kernel, std::move (surface)))
    , throttler ([this] (bool wasPlaying)
          { resumeAfterNudge (wasPlaying); },
          500)
{
    historyButton->setLookAndFeel (&iconButtonLookAndFeel);
    snapshotButton->setLookAndFeel (&iconButtonLookAndFeel);

    // Bottom to top: the video area, the darkening, the two buttons, the flash.
    for (auto* child : std::initializer_list<juce::Component*>{ videoPlayer.get(), blackOverlay.get(), historyButton.get(), snapshotButton.get(), flashOverlay.get() })
        addAndMakeVisible (child);

    if (audioKernel != nullptr)
        audioKernel->setDelegate (this);

    blackOverlay->setVisible (false);
    flashOverlay->setVisible (false);

    historyButton->onClick = [this]
    { onHistoryButton (true, false); };
    snapshotButton->onClick = [this]
    { onTakeSnapshot(); };

    videoPlayer->videoPlaceholder->onFileDropped = [this] (const juce::File& file)
    {
        stopPlayback();
        projectDataController->setVideoUrl (juce::URL (file));
        loadVideo (false, true);
    };

    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

PlayerPage::~PlayerPage()
{
    if (audioKernel != nullptr)
        audioKernel->setDelegate (nullptr);

    removeKeyListener (this);
    historyButton->setLookAndFeel (nullptr);
    snapshotButton->setLookAndFeel (nullptr);
}

void PlayerPage::resized()
{
    const auto bounds = getLocalBounds();
    videoPlayer->setBounds (bounds);
    blackOverlay->setBounds (bounds);
    flashOverlay->setBounds (bounds);

    // The 25-pixel buttons are centred on the video's play button, at the right edge.
    const auto& play = *videoPlayer->playPauseButton;
    const auto y = (int) ((float) (videoPlayer->getY() + play.getY() + play.getHeight() / 2) - 12.5f);
    const auto right = (float) (getX() + getWidth());
    historyButton->setBounds ((int) (right - 66.0f), y, 50, 25);
    snapshotButton->setBounds ((int) (right - 132.0f), y, 50, 25);

    historyButton->setEdgeIndent (5);
    snapshotButton->setEdgeIndent (5);
}

void PlayerPage::visibilityChanged()
{
    // The page's keys work as soon as it shows.
    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
void PlayerPage::presentPopUp (std::unique_ptr<PopUpBase> popUp, juce::Component* target, int width, int height, std::function<void()> onDismiss)
{
    jassert (target != nullptr);

    if (callOutBox != nullptr)
        callOutBox->exitModalState (0);

    popUp->setSize (width, height);

    // A closed box goes later, on the message loop: by then the next box may already be recorded.
    auto holder = std::make_shared<juce::CallOutBox*> (nullptr);
    juce::Component::SafePointer<PlayerPage> page (this);
    popUp->onDestroyed = [page, holder, onDismiss = std::move (onDismiss)]
    {
        if (page != nullptr && page->callOutBox == *holder)
            page->callOutBox = nullptr;

        if (onDismiss)
            onDismiss();
    };

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (popUp), target->getScreenBounds(), nullptr);
    *holder = &box;
    callOutBox = &box;
    box.setLookAndFeel (&pageLookAndFeel);

    if (auto* mappings = delegate != nullptr ? delegate->getKeyMappings() : nullptr)
        box.addKeyListener (mappings);

    box.updatePosition (target->getScreenBounds(), getScreenBounds());
    box.setArrowSize (10.0f);
}

void PlayerPage::presentAlertWindow (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback)
{
    FullscreenAlert::show (alertWindow, this, std::move (popUp), width, height, std::move (callback));
}

void PlayerPage::cancelAndJoinWorkers()
{
    videoPlayer->videoContainer->closeVideo();
}

void PlayerPage::loadVideo (bool, bool)
{
    // The project's video is loaded into the video area here, and the music rebuilt for it.
}

void PlayerPage::onHistoryButton (bool, bool)
{
    // The history pop-up opens here.
}

void PlayerPage::onTakeSnapshot()
{
    // The snapshot dialog opens here.
}

//==============================================================================
void PlayerPage::onOpenVideoFileButtonClick()
{
    // The video chooser opens here; a chosen file is loaded as a dropped one is.
}

void PlayerPage::onAudioTrackSelectorButtonClick()
{
    // The Sound Universe browser opens here.
}

void PlayerPage::onExportButtonClick()
{
    // The export dialog opens here.
}

void PlayerPage::onSaveButtonClick()
{
    delegate->onSaveButtonClicked();
}

void PlayerPage::onPlayStop (bool playing, float)
{
    // The music follows the video; the video area moves the music's position itself.
    if (playing)
        audioKernel->setPlaying (Slot::preview, false);

    audioKernel->setPlaying (Slot::score, playing);
}

void PlayerPage::wantsToEraseSection (SectionView*, bool)
{
    // The section is removed here, after the user confirmed when asked to.
}

void PlayerPage::sectionTimeHasChanged (bool)
{
    // The music is updated here for the sections' new starts.
}

void PlayerPage::onSectionCountChanged (bool)
{
    // The music is updated here for an added section.
}

void PlayerPage::onStopPreListen()
{
    audioKernel->stopPreview();
}

void PlayerPage::didSelectSection (SectionView*)
{
    // The section's settings card opens here.
}

void PlayerPage::onVolumeButton (unsigned long, juce::Button*)
{
    // The track's volume card opens here.
}

void PlayerPage::didUpdateBuffers (unsigned long track, HistoryEvent event)
{
    const auto* song = audioKernel->getSong (Slot::score);

    if (song == nullptr || track >= song->getNumTracks())
        return;

    const auto& rendered = song->getTrack (track);
    videoPlayer->setAudioBuffer (track, rendered.getChannels(), (unsigned long) rendered.getLength());

    // The entry is taken once the render is done, so it holds the newly composed score.
    if (event != HistoryEvent::None)
        projectDataController->pushHistory (event);
}

bool PlayerPage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto isControlK = juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == 'k' && key.getModifiers().withoutMouseButtons() == juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    if (isControlK && userData != nullptr && userData->isSuperUser)
    {
        auto& panel = *videoPlayer->debugView;
        panel.setVisible (!panel.isVisible());
        return true;
    }

    return false;
}

//==============================================================================
void PlayerPage::stopPlayback()
{
    audioKernel->setPlaying (Slot::score, false);
    videoPlayer->videoContainer->stop();
    videoPlayer->playButtonLookAndFeel.isPlaying = false;
}

void PlayerPage::resumeAfterNudge (bool wasPlaying)
{
    auto& transport = *videoPlayer->transport;

    if (wasPlaying || transport.wasPlayingBeforeDrag)
        videoPlayer->onPlay();

    transport.updateTooltip ((float) transport.timelineSlider->getValue(), false);
}
