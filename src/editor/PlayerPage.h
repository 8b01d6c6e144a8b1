#pragma once

#include "editor/AudioLogExporter.h"
#include "editor/BlackOverlay.h"
#include "editor/ExportDestination.h"
#include "editor/PlayerPageDelegate.h"
#include "editor/Throttler.h"
#include "editor/VideoExportWorker.h"
#include "editor/VideoPlayerComponent.h"
#include "editor/VideoPlayerComponentDelegate.h"
#include "engine/AudioKernelDelegate.h"
#include "engine/Score.h"
#include "engine/TimeMarker.h"
#include "history/SnapshotRecorder.h"
#include "media/PrivateTemporaryFolder.h"
#include "ui/FlashOverlay.h"
#include "ui/FullscreenAlert.h"
#include "ui/IconButtonLookAndFeel.h"
#include "ui/Page.h"
#include "ui/PersistentFileChooser.h"

#include <memory>
#include <vector>

class AppProperties;
class Package;
class PackageLookup;
struct SectionSettings;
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

    /** Stops every thread the page runs (the video's decoding, a video export, the audio logs)
        and waits for them; no result of theirs is shown or reported afterwards. The owner calls
        it before the services the page uses go. */
    void cancelAndJoinWorkers();

    /**
        Loads the project's video and rebuilds the music for it; its sound is decoded again each
        time. The section strip shows the project's sections at once, before the load starts.

        projectRestored: the document was just opened or taken back from the history (undo, redo,
        a restored entry or snapshot): its sections and composed score stay and the music is built
        in full. Otherwise the video is new to the project (start, new project, import, drop): the
        composed events are dropped and the sections laid out on its length.
        recordHistory: the rebuild appends an undo entry ("Load project", "Select video" or "New
        project"); false for undo, redo and restores.

        A video that cannot be played is reported and changes neither music nor history. A new one
        then gives way to the video the project had (reloaded, or none); a restored project keeps its
        address and the surface is closed, so choosing the file again loads and reports again.
    */
    void loadVideo (bool projectRestored, bool recordHistory);

    /**
        Brings the music in line with the project. The entry point of every rebuild: video loads,
        a newly chosen Sound Universe (false, true, HistoryEvent::SelectAudioTrack, true) and a
        change of the output rate (false, false, HistoryEvent::None, true). Callers stop playback
        first; the current package must be set.

        layOutSections: a video arrived: sections not yet placed get the default layout for its
        length (the Sonic Logo section only with a logo sound), placed ones are stretched onto it.
        retimeSections (without layOutSections): the tempo changed; sections keep their times.
        event: the undo entry appended once the music is rendered (HistoryEvent::None for none).
        rebuildSong: compose everything anew even when a score song exists; otherwise a song that
        exists with a length only follows the video's length and the changed sections.

        The play head goes back to the start after a layout or a full build.
    */
    void makeSong (bool layOutSections, bool retimeSections, HistoryEvent event, bool rebuildSong);

    //==============================================================================
    /** Composes the section again from shuffled candidates and goes to its start. */
    void onReshuffle (SectionSettings* section);

    /** Switches the section's brand melody (nothing when it already is so) and goes to its start. */
    void onUseTheme (bool useTheme, SectionSettings* section);

    /** Gives the section another part type, composed anew (nothing when it already has it), and
        goes to its start. */
    void onScorePartTypeChanged (ScorePartType type, SectionSettings* section);

    /** Moves the video and the music to the section's start once the current render is shown. */
    void goToSectionStart (SectionSettings* section);

    /** The add-section command: as the timeline's "+". */
    void onAddSectionMenuAction();

    //==============================================================================
    /** Starts the pre-listen of the package, or stops it when that package is the one sounding;
        the project's music and the video stop. */
    void onPreviewPackage (Package* package);

    /** Makes the package the project's Sound Universe and builds the music anew for it, the
        sections keeping their times under its tempo. Nothing for the current package or none. */
    void onPackageSelected (Package* package);

    /** The browser's report that a package is played: the page needs nothing of it. */
    void onPackagePlayed (Package* package);

    //==============================================================================
    /** The export of the composed music as a WAV file: asks for the destination. Nothing
        without a video. */
    void onExportAudioButtonClick();

    /** The export of a copy of the video with the composed music: asks for the destination.
        Nothing without a video or while a video export runs. */
    void onExportVideoButtonClick();

    /** The audio export's destination as chosen (an empty name: cancelled): checks the free
        space, writes the file, shows and reports the outcome. */
    void exportAudioTo (const juce::File& chosen);

    /** The video export's destination as chosen (an empty name: cancelled): checks the free
        space, gives the destination the video's extension (asking first when that would replace
        another file), then starts the export. */
    void exportVideoTo (const juce::File& chosen);

    //==============================================================================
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

    /** Writes and sends the audio log of the music as it is now; the video area shows the
        progress and then the outcome. */
    void onSendAudioLog (const QALogFeedback& feedback) override;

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
    /** Where the video's sound is decoded to; no other process or user can write there. */
    PrivateTemporaryFolder temporaryFolder;
    /** The current video's decoded sound, or a default File when it has none. */
    juce::File sourceAudioFile;
    /** Stores each snapshot dialog's snapshot when the dialog goes. */
    SnapshotRecorder snapshotRecorder;
    /** Its exports report to the video area, so it goes first. */
    AudioLogExporter audioLogExporter;
    /** Bytes free on a destination's volume; tests stand in for the file system. */
    ExportDestination::FreeSpaceQuery freeSpaceQuery = ExportDestination::bytesFreeOnVolume;
    /** The video export's thread; goes before the video area, whose progress it writes. */
    VideoExportWorker videoExport;

private:
    PackageLookup& packages() const;
    /** Builds the strip's blocks from the project's sections and places them for the current
        Sound Universe's tempo and the video's length as they are. */
    void showProjectSections();
    void videoLoaded (const juce::URL& url, bool projectRestored, bool recordHistory);
    void videoLoadFailed (const juce::URL& previousUrl, bool projectRestored);
    void decodeSourceAudio (const juce::URL& url);
    bool placeSections (bool layOut, bool retime, double tempo, double seconds);
    void composeScore (bool rebuildSong, double seconds, HistoryEvent event);
    void updateScore (HistoryEvent event);
    int indexOfSection (const SectionSettings* section) const;
    void removeSection (SectionView* view);
    void stepPlayHead (double seconds);
    void relayoutSectionViews (const SectionSettings* onlySection);
    void closeCallOutBox();
    void showCallOutBox (std::unique_ptr<PopUpBase> popUp, juce::Rectangle<int> pointAt, juce::Rectangle<int> fitIn, float arrowSize, std::function<void()> onDismiss);
    juce::Rectangle<int> centredAbovePageMiddle (int width, int height) const;
    juce::File videoFile() const;
    void askExportDestination (PersistentFileChooser& chooser, const juce::String& defaultName, void (PlayerPage::*exportTo) (const juce::File&));
    juce::String currentPackageName();
    bool hasRoomForExport (const juce::File& destination);
    void startVideoExport (const juce::File& destination, const juce::File& source);
    void videoExportFinished (const VideoExportWorker::Result& result);
    void showMessage (const juce::String& title, const juce::String& message);
    void reportExport (const juce::String& exportType, bool succeeded);

    /** What every edit that changes the music does first: the music and the video stop. */
    void stopPlayback();
    /** After a restore from the history: the music stops, and the project's video and music
        are loaded again without a new undo entry. */
    void reloadRestoredProject();
    void resumeAfterNudge (bool wasPlaying);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerPage)
};
