#pragma once

#include "editor/BlackOverlay.h"
#include "editor/PlayerPageDelegate.h"
#include "editor/Throttler.h"
#include "editor/VideoPlayerComponent.h"
#include "editor/VideoPlayerComponentDelegate.h"
#include "engine/AudioKernelDelegate.h"
#include "engine/Score.h"
#include "engine/TimeMarker.h"
#include "ui/FlashOverlay.h"
#include "ui/FullscreenAlert.h"
#include "ui/IconButtonLookAndFeel.h"
#include "ui/Page.h"
#include "ui/PersistentFileChooser.h"

#include <memory>
#include <vector>

class AppProperties;
class ProjectDataController;
class Server;
struct UserData;

/**
    The editing page, on which one project is edited: the video area fills it; the history and
    snapshot buttons, the overlay that darkens it behind the Sound Universe browser and the
    flash of a snapshot float above.

    Every view of the page reports to it, one level at a time; it alone changes the music (through
    the kernel, whose delegate it is) and reaches the project through the controller. Its dialogs
    open in one of two hosts: a call-out box pointing at a control (at most one at a time) or a
    modal window over the page.

    The application owns the page and every pointer it is given, all of which outlive it.
    Message thread only.
*/
class PlayerPage : public Page,
                   public VideoPlayerComponentDelegate,
                   public AudioKernelDelegate,
                   public juce::KeyListener
{
public:
    /** The video area's surface is made by the area unless one is given. */
    PlayerPage (PlayerPageDelegate* delegate, AssetManager* assetManager, AudioKernel* audioKernel, ProjectDataController* projectDataController, Server* server, AppProperties* appProperties, UserData* userData, std::unique_ptr<VideoContainer> surface = {});
    ~PlayerPage() override;

    void resized() override;
    void visibilityChanged() override;

    //==============================================================================
    /**
        Shows the dialog at width x height in a call-out box pointing at target, closing the box
        on show first. onDismiss (may be empty) runs when the dialog goes, however its box closed.
    */
    void presentPopUp (std::unique_ptr<PopUpBase> popUp, juce::Component* target, int width, int height, std::function<void()> onDismiss);

    /** Shows the dialog modally in a window over the page; the callback (may be null) is told its result. */
    void presentAlertWindow (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback);

    /** Stops every thread the page runs (the video's decoding) and waits for it; the owner calls
        it before the services the page uses go. */
    void cancelAndJoinWorkers();

    /** Loads the project's video and rebuilds the music for it. */
    void loadVideo (bool projectRestored, bool recordHistory);

    /** Opens the history pop-up (on the snapshots tab or the history tab). */
    void onHistoryButton (bool fromButton, bool showSnapshots);

    /** Flashes the page and asks for the new snapshot's name and colour. */
    void onTakeSnapshot();

    //==============================================================================
    void onOpenVideoFileButtonClick() override;
    void onAudioTrackSelectorButtonClick() override;
    void onExportButtonClick() override;
    void onSaveButtonClick() override;
    void onPlayStop (bool playing, float seconds) override;
    void wantsToEraseSection (SectionView* view, bool ask) override;
    void sectionTimeHasChanged (bool moved) override;
    void onSectionCountChanged (bool added) override;
    void onStopPreListen() override;
    void didSelectSection (SectionView* view) override;
    void onVolumeButton (unsigned long track, juce::Button* button) override;

    /** Shows the rendered track in the video area, then appends the undo entry of the edit that
        caused the render (none for HistoryEvent::None). */
    void didUpdateBuffers (unsigned long track, HistoryEvent event) override;

    /** Ctrl+K shows or hides the QA panel for a super user; other keys pass on. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    //==============================================================================
    PlayerPageDelegate* delegate;
    ProjectDataController* projectDataController;
    std::unique_ptr<PersistentFileChooser> exportAudioChooser;
    std::unique_ptr<PersistentFileChooser> exportVideoChooser;
    std::unique_ptr<PersistentFileChooser> videoFileChooser;
    AppProperties* appProperties;
    /** The Sound Universe browser is on show (the page is darkened meanwhile). */
    bool audioTrackSelectorOpen = false;
    std::unique_ptr<BlackOverlay> blackOverlay;
    std::unique_ptr<FlashOverlay> flashOverlay;
    std::unique_ptr<juce::DrawableButton> historyButton;
    std::unique_ptr<juce::DrawableButton> snapshotButton;
    IconButtonLookAndFeel iconButtonLookAndFeel;
    /** One Climax section at 0: the layout of a composed pre-listen. */
    std::vector<TimeMarker> preListenMarkers;
    /** What a composed pre-listen fills. */
    Score preListenScore;
    Server* server;
    UserData* userData;
    std::unique_ptr<VideoPlayerComponent> videoPlayer;
    /** The call-out box on show, if any; the box owns itself and its dialog. */
    juce::CallOutBox* callOutBox = nullptr;
    /** Resumes playback after a burst of arrow-key nudges of the play head. */
    Throttler throttler;
    /** The modal dialog window on show, if any. */
    std::unique_ptr<FullscreenAlert> alertWindow;

private:
    /** What every edit that changes the music does first: the music and the video stop. */
    void stopPlayback();
    void resumeAfterNudge (bool wasPlaying);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerPage)
};
