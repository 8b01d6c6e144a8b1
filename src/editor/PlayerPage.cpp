/*
 * Joins the project document, the audio kernel's score song, the video area and the pop-ups of the
 * editor. An edit is written into the project and then handed to the kernel, by makeSong for a new
 * video or Sound Universe and by updateScore or a reshuffle for sections. The kernel answers in
 * didUpdateBuffers, which shows the waveform and then records the history entry; the event
 * therefore travels with the request. Pop-ups share one call-out box, and callbacks that can
 * outlive the page hold a SafePointer to it.
 */
#include "editor/PlayerPage.h"

#include "browser/AudioTrackSelectorPopUp.h"
#include "editor/PlayerPageKeys.h"
#include "editor/RemoveSectionPopUp.h"
#include "editor/SectionLayout.h"
#include "editor/SectionSettingsPopUp.h"
#include "editor/VolumePopUp.h"
#include "engine/AudioKernel.h"
#include "engine/Package.h"
#include "engine/PackageLookup.h"
#include "history/HistoryPopUp.h"
#include "history/SnapshotPopUp.h"
#include "media/SourceAudioExtractor.h"
#include "project/ProjectDataController.h"
#include "project/UniqueIdCounter.h"
#include "services/DirManager.h"
#include "services/Server.h"
#include "services/UserData.h"
#include "ui/AlertPopUp.h"
#include "ui/ExportPopUp.h"
#include "ui/KeyboardFocusReturn.h"
#include "ui/ResourceIcon.h"

namespace
{
using Slot = AudioKernel::Slot;

std::unique_ptr<juce::DrawableButton> makeIconButton (const char* resourceName)
{
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);

    // setImages makes its own copies, so the drawable may go at the end of this statement. Without
    // the resource the button stays usable but has no picture.
    if (auto icon = ResourceIcon::createDrawable (resourceName))
        button->setImages (icon.get());

    // A click must not take the keyboard focus from the page, which handles the keys.
    button->setWantsKeyboardFocus (false);
    return button;
}

/** The part of area on one side of target (above, below, left, right: the first that holds box
    whole) for a call-out box to fit in; area itself when no side holds it. */
juce::Rectangle<int> areaBeside (juce::Rectangle<int> target, juce::Rectangle<int> area, juce::Rectangle<int> box)
{
    // In an area of 800 by 600 with a target from y 100 to 125, a box of 300 by 450 does not fit
    // into the 100 pixels above, so the 475 pixels below are returned. The order of the array is
    // the order of preference.
    const juce::Rectangle<int> sides[] = { area.withBottom (target.getY()), area.withTop (target.getBottom()), area.withRight (target.getX()), area.withLeft (target.getRight()) };

    for (const auto& side : sides)
        if (side.getWidth() >= box.getWidth() && side.getHeight() >= box.getHeight())
            return side;

    return area;
}

// This marker is not part of the project's section list. The page makes it once and keeps it in
// preListenMarkers, so each preview is composed for the same marker and id.
TimeMarker makePreListenMarker()
{
    TimeMarker marker;
    marker.type = ScorePartType::Climax;
    marker.uniqueId = takeUniqueId();
    return marker;
}
} // namespace

// The raw pointers are borrowed; the video surface changes owner and goes to the video area. The
// controller must not be null, because the snapshot recorder takes a reference to it here.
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
    , snapshotRecorder (*controller)
    , audioLogExporter (serverToUse)
{
    historyButton->setLookAndFeel (&iconButtonLookAndFeel);
    snapshotButton->setLookAndFeel (&iconButtonLookAndFeel);

    // Bottom to top: the video area, the darkening, the two buttons, the flash.
    for (auto* child : std::initializer_list<juce::Component*>{ videoPlayer.get(), blackOverlay.get(), historyButton.get(), snapshotButton.get(), flashOverlay.get() })
        addAndMakeVisible (child);

    // From here on the kernel reports its renders to didUpdateBuffers, until the destructor takes
    // the delegate back.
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
        // The same steps as after the file chooser: playback ends, the project takes the address,
        // and loadVideo then reads it from the project, so the last two cannot change places.
        stopPlayback();
        projectDataController->setVideoUrl (juce::URL (file));
        loadVideo (false, true);
    };

    // The page listens to itself, so keys that a focused child leaves unused arrive in keyPressed
    // as well.
    addKeyListener (this);
    setWantsKeyboardFocus (true);
}

PlayerPage::~PlayerPage()
{
    // A dialog left open goes with the page; what it would store by then goes nowhere.
    if (callOutBox != nullptr)
        callOutBox->exitModalState (0);

    // Taken back before the members are destroyed, so that no render is reported to a page that is
    // half gone.
    if (audioKernel != nullptr)
        audioKernel->setDelegate (nullptr);

    removeKeyListener (this);
    // JUCE requires that no component still uses a look-and-feel when it is destroyed, so both
    // buttons are detached here, whatever the order of the members.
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
    // Half of the 25-pixel height is taken off the play button's middle: with that button at y 500
    // and 40 high in a video area at 0, the result is 507.5, cut to 507.
    const auto y = (int) ((float) (videoPlayer->getY() + play.getY() + play.getHeight() / 2) - 12.5f);
    const auto right = (float) (getX() + getWidth());
    // With the right edge at 1000, the history button covers 934 to 984 and the snapshot button
    // 868 to 918, which leaves 16 pixels beside each.
    historyButton->setBounds ((int) (right - 66.0f), y, 50, 25);
    snapshotButton->setBounds ((int) (right - 132.0f), y, 50, 25);

    historyButton->setEdgeIndent (5);
    snapshotButton->setEdgeIndent (5);
}

// Called on hiding too, where isShowing is false. It also asks for every parent to be visible,
// without which the focus cannot be taken.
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

    // The size has to be set before the launch, since the call-out box is built around its
    // content's size.
    popUp->setSize (width, height);
    const auto pointAt = target->getScreenBounds();
    showCallOutBox (std::move (popUp), pointAt, getScreenBounds(), 10.0f, std::move (onDismiss));

    // The framework may put the box over what it points at when it cannot point at it squarely,
    // and the two icon buttons stand together: the box then goes whole to one side of them.
    const auto iconButtons = historyButton->getScreenBounds().getUnion (snapshotButton->getScreenBounds());
    // For either icon button the box must clear the pair, so that it does not cover the neighbour;
    // for another target it must clear only that target.
    const auto keepClear = target == historyButton.get() || target == snapshotButton.get() ? iconButtons : pointAt;

    // The box is placed a second time, with the permitted area cut down to one side of what has to
    // stay clear.
    if (callOutBox->getBounds().intersects (keepClear))
        callOutBox->updatePosition (pointAt, areaBeside (keepClear, getScreenBounds(), callOutBox->getBounds()));
}

// Replaces the box that is open, if there is one. onDismiss hangs on the destruction of the pop-up
// and not on a button, so it runs however the box was closed, even after the page has gone; a
// callback that needs the page has to check for it.
void PlayerPage::showCallOutBox (std::unique_ptr<PopUpBase> popUp, juce::Rectangle<int> pointAt, juce::Rectangle<int> fitIn, float arrowSize, std::function<void()> onDismiss)
{
    if (callOutBox != nullptr)
        callOutBox->exitModalState (0);

    // A closed box goes later, on the message loop: by then the next box may already be recorded.
    auto holder = std::make_shared<juce::CallOutBox*> (nullptr);
    juce::Component::SafePointer<PlayerPage> page (this);
    // The callback is set before the box exists, so the shared holder brings it the box's address
    // afterwards. If a newer box has been recorded meanwhile, the comparison fails and callOutBox
    // keeps pointing at the newer one.
    popUp->onDestroyed = [page, holder, onDismiss = std::move (onDismiss), focusReturn = KeyboardFocusReturn (this)]
    {
        if (page != nullptr && page->callOutBox == *holder)
            page->callOutBox = nullptr;

        // The focus goes back first, so that something opened by onDismiss can still take it.
        focusReturn.giveBack();

        if (onDismiss)
            onDismiss();
    };

    // Without a parent the box sits on the desktop, which is why pointAt and fitIn are screen
    // coordinates. It owns the pop-up and deletes itself once dismissed.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (popUp), pointAt, nullptr);
    *holder = &box;
    callOutBox = &box;
    box.setLookAndFeel (&pageLookAndFeel);

    // Keys pressed in a desktop window do not travel up to the application's main window, so the
    // box needs the command key mappings added to it directly.
    if (auto* mappings = delegate != nullptr ? delegate->getKeyMappings() : nullptr)
        box.addKeyListener (mappings);

    // The launch knew nothing of fitIn, so the position is worked out again within it.
    box.updatePosition (pointAt, fitIn);
    box.setArrowSize (arrowSize);
}

/** A box of the size centred across the page, 20 pixels above its middle, in screen pixels. */
juce::Rectangle<int> PlayerPage::centredAbovePageMiddle (int width, int height) const
{
    const auto screen = getScreenBounds();
    // For a page of 1000 by 800 at the screen's origin, a box of 312 by 254 lands at x 344 and y
    // 253, which is 273 less the 20 pixels.
    return { screen.getX() + (getWidth() - width) / 2, screen.getY() - 20 + (int) ((double) (getHeight() - height) * 0.5), width, height };
}

void PlayerPage::presentAlertWindow (std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback)
{
    FullscreenAlert::show (alertWindow, this, std::move (popUp), width, height, std::move (callback));
}

// Ends the work that goes on behind the page. The callbacks of both exports capture plain pointers
// or references to the page or its video area, so they must have finished before either is
// destroyed.
void PlayerPage::cancelAndJoinWorkers()
{
    videoExport.cancelAndJoin();
    videoPlayer->videoContainer->closeVideo();
    audioLogExporter.cancelAndJoin();
}

void PlayerPage::loadVideo (bool projectRestored, bool recordHistory)
{
    // The document may just have been replaced (opened, new, taken from the history) and its
    // sections freed: the blocks are built from the sections it holds now, not once the load
    // ends, which a video that cannot be played never does.
    showProjectSections();

    const auto url = projectDataController->projectData.videoUrl;
    // Asked from the surface and not from the project, because the callers have already written
    // the new address there. It is read before the load, which replaces the surface's address too.
    const auto previousUrl = videoPlayer->videoContainer->getCurrentVideoURL();
    juce::Component::SafePointer<PlayerPage> page (this);

    // The address is captured, so videoLoaded works with the one this load was started for, even
    // if the project's has changed by then.
    videoPlayer->loadVideo (
        url, [page, url, projectRestored, recordHistory]
        {
            if (page != nullptr)
                page->videoLoaded (url, projectRestored, recordHistory); },
        [page, previousUrl, projectRestored]
        {
            if (page != nullptr)
                page->videoLoadFailed (previousUrl, projectRestored); });
}

void PlayerPage::videoLoaded (const juce::URL& url, bool projectRestored, bool recordHistory)
{
    // Has to come before makeSong, which loads the decoded sound into the song and checks whether
    // there is any.
    decodeSourceAudio (url);

    // The load began by building the blocks, and every change of the sections since rebuilt them.
    if (auto& slider = *videoPlayer->transport->timelineSlider; !slider.showsProjectSections())
        slider.resetMarkers();

    // A new video gets new music; a restored project replays the events it stored.
    if (!projectRestored)
        projectDataController->projectData.score.events.clear();

    // A restored project counts as LoadProject even without a video; otherwise an empty address
    // means NewProject and any other SelectVideo. Without recordHistory the event becomes None,
    // and the render leaves no history entry.
    auto event = projectRestored ? HistoryEvent::LoadProject : (url.isEmpty() ? HistoryEvent::NewProject : HistoryEvent::SelectVideo);

    if (!recordHistory)
        event = HistoryEvent::None;

    // A new video has its sections laid out and keeps the kernel's song where it can. A restored
    // project keeps its stored section starts and has its song rebuilt, since the kernel still
    // holds the one from before the restore.
    makeSong (!projectRestored, false, event, projectRestored);
}

void PlayerPage::videoLoadFailed (const juce::URL& previousUrl, bool projectRestored)
{
    // A new video that cannot play gives way to the one the project had, whose music still
    // plays. A restored project keeps its video's address: the file may come back.
    if (!projectRestored)
        projectDataController->setVideoUrl (previousUrl);

    // Either way the surface lets go of the address it failed on, so the same file can be tried again.
    videoPlayer->closeVideo();

    // The alert takes the place of a pop-up still open, such as the history whose restore this was.
    closeCallOutBox();

    // Nothing is left to do when this load succeeds: makeSong did not run for the failed video, so
    // the sections and the score still belong to this one.
    if (!projectRestored && !previousUrl.isEmpty())
        videoPlayer->loadVideo (previousUrl, [] {});
}

void PlayerPage::showProjectSections()
{
    // The section views hold plain pointers to the project's sections, so they are rebuilt before
    // anything else can use them.
    videoPlayer->transport->timelineSlider->resetMarkers();

    if (const auto* package = packages().getCurrentPackage())
        videoPlayer->setTempo (package->tempo, false);
}

void PlayerPage::decodeSourceAudio (const juce::URL& url)
{
    // Emptied first, so that each way out without a decoded file leaves no sound of the previous
    // video behind.
    sourceAudioFile = juce::File();
    const auto video = url.isLocalFile() ? url.getLocalFile() : juce::File();
    const auto& folder = temporaryFolder.getFolder();

    if (video.existsAsFile() && folder != juce::File())
    {
        // The name is the same for each video, so one decoded file at most is kept in the folder.
        const auto target = folder.getChildFile ("source.wav");

        // A video without sound, or one whose sound cannot be read, leaves no file behind.
        if (SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), target.getFullPathName().toStdString()).wasOk())
            sourceAudioFile = target;
    }

    // The kernel is told in either case; an empty file stands for no sound.
    audioKernel->setSourceAudioFile (sourceAudioFile);
}

// Places the sections, then composes, because the score is made from the section starts.
// layOutSections fits them to a new video, retimeSections to a new tempo, and rebuildSong makes
// the whole song anew instead of updating the one in the kernel. The event is passed on and
// recorded when the render is done.
void PlayerPage::makeSong (bool layOutSections, bool retimeSections, HistoryEvent event, bool rebuildSong)
{
    auto* package = packages().getCurrentPackage();
    jassert (package != nullptr); // the page is shown only once a Sound Universe is chosen

    if (package == nullptr)
        return;

    const auto tempo = (double) package->tempo;
    const auto seconds = videoPlayer->transport->videoDuration;

    // True only if sections were removed, when the timeline still has blocks for sections that are
    // gone.
    if (placeSections (layOutSections, retimeSections, tempo, seconds))
        videoPlayer->transport->timelineSlider->resetMarkers();

    composeScore (rebuildSong, seconds, event);

    // A new layout or a rebuilt song starts from the beginning; after a change that is neither,
    // the position is left alone.
    if ((layOutSections || rebuildSong) && audioKernel->getSong (Slot::score) != nullptr)
        audioKernel->setPosition (Slot::score, 0);

    // No sound of the video: its waveform goes, rather than keeping the last video's.
    if (sourceAudioFile == juce::File())
        videoPlayer->setAudioBuffer (1, nullptr, 0);

    videoPlayer->setTempo (tempo, layOutSections);
}

// Writes the section starts for the given tempo and length, and returns whether sections were
// removed. With neither flag set, as for a restored project, the starts are written back
// unchanged, but the controller still takes the new tempo and duration as the base for the next
// change.
bool PlayerPage::placeSections (bool layOut, bool retime, double tempo, double seconds)
{
    auto& controller = *projectDataController;

    // No video length to place against. Leaving here also keeps the controller's former tempo and
    // duration, which a later stretch needs.
    if (seconds == 0.0)
        return false;

    // The exchange stores the new values and keeps the old ones, as stretching and retiming need
    // both. Reading the old ones after the store would make each change look like none.
    const auto previousTempo = std::exchange (controller.tempo, tempo);
    const auto previousSeconds = std::exchange (controller.duration, seconds);
    auto& list = controller.projectData.sections.list;
    std::vector<ScoreTime> starts;
    std::vector<ScorePartType> types;

    // Both vectors run parallel to the list, so an index means the same section in all three.
    for (const auto& section : list)
    {
        starts.push_back (section->timeMarker.scoreTime);
        types.push_back (section->timeMarker.type);
    }

    // Sections that have no places yet get the default layout; those already placed are stretched
    // further down.
    if (layOut && !SectionLayout::arePlaced (starts))
    {
        const auto plan = SectionLayout::defaultLayout (types, seconds, tempo, SectionLayout::sonicLogoSeconds (packages().getCurrentPackage()));

        // Each removal shortens the list that the next index refers to, so the plan has to give
        // its indices in an order that allows for this.
        for (const auto index : plan.removals)
            controller.removeSectionAtIndex (index);

        // Runs after the removals, since plan.starts is matched to the remaining sections by
        // index. The smaller of the two sizes bounds the loop.
        for (size_t i = 0; i < std::min (list.size(), plan.starts.size()); ++i)
            list[i]->timeMarker.scoreTime = plan.starts[i];

        return !plan.removals.empty();
    }

    // Stretching looks at all starts together with both lengths and tempos, while retiming
    // converts each start alone and takes no account of the length.
    if (layOut)
        starts = SectionLayout::stretchedStarts (starts, previousTempo, previousSeconds, tempo, seconds);
    else if (retime)
        for (auto& start : starts)
            start = SectionLayout::retimedStart (start, previousTempo, tempo);

    for (size_t i = 0; i < list.size(); ++i)
        list[i]->timeMarker.scoreTime = starts[i];

    return false;
}

void PlayerPage::composeScore (bool rebuildSong, double seconds, HistoryEvent event)
{
    auto& project = projectDataController->projectData;
    const auto* song = audioKernel->getSong (Slot::score);

    // An update needs a song with some length and a video with one. Without a song, with an empty
    // one, or for a project without a video, the song is built from the beginning.
    if (!rebuildSong && song != nullptr && seconds != 0.0 && song->getLength() != 0)
    {
        // The song follows the video's length; only the sections that changed are composed anew.
        audioKernel->setScoreLength (seconds);
        audioKernel->loadSourceAudio();
        updateScore (event);
        return;
    }

    // The stored score goes in as it is, so callers that want new music have to clear its events
    // first, as videoLoaded and onPackageSelected do.
    audioKernel->buildAudio (packages(), project.markers(), project.score, project.scoreTrackSettings, project.sourceTrackSettings, seconds, event);
}

void PlayerPage::updateScore (HistoryEvent event)
{
    audioKernel->updateParts (packages(), projectDataController->projectData.markers(), true, event);
}

PackageLookup& PlayerPage::packages() const
{
    return *projectDataController->assetManager;
}

void PlayerPage::onHistoryButton (bool fromPageButton, bool showSnapshots)
{
    // The history pop-up changes the project itself; the page only reloads from it, once
    // onHistoryLoaded reports the change.
    auto popUp = std::make_unique<HistoryPopUp> (projectDataController);
    juce::Component::SafePointer<PlayerPage> page (this);
    popUp->onHistoryLoaded = [page]
    {
        if (page != nullptr)
            page->reloadRestoredProject();
    };

    // A click on the page's own button leaves the pop-up on the tab it opens with; other callers
    // choose one.
    if (!fromPageButton)
        popUp->selectTab (showSnapshots ? HistoryPopUp::snapshotsTabIndex : HistoryPopUp::historyTabIndex);

    presentPopUp (std::move (popUp), historyButton.get(), 300, 450, {});
}

void PlayerPage::onTakeSnapshot()
{
    flashOverlay->flash (500.0f);

    auto dialog = std::make_unique<SnapshotPopUp>();
    // Connected while the dialog is still held here. The callback it returns runs when the box is
    // dismissed, so that is when the snapshot is stored.
    auto store = snapshotRecorder.connect (*dialog);
    presentPopUp (std::move (dialog), snapshotButton.get(), 300, 150, std::move (store));
}

//==============================================================================
void PlayerPage::onOpenVideoFileButtonClick()
{
    // Playback ends before the chooser opens and is not resumed if the user cancels.
    audioKernel->setPlaying (Slot::score, false);
    videoPlayer->onStop();

    if (videoFileChooser == nullptr)
        return;

    juce::Component::SafePointer<PlayerPage> page (this);
    videoFileChooser->launch ([page] (const juce::File& file, const juce::URL& url)
        {
        // A cancelled chooser reports a file without a name, and the project then keeps its video.
        if (page == nullptr || file.getFileName().isEmpty())
            return;

        page->projectDataController->setVideoUrl (url);
        page->loadVideo (false, true); },
        {});
}

void PlayerPage::onAudioTrackSelectorButtonClick()
{
    // The flag allows one browser at a time and is cleared only when the box is dismissed.
    if (audioTrackSelectorOpen || assetManager == nullptr || userData == nullptr)
        return;

    blackOverlay->setVisible (true);
    auto browser = std::make_unique<AudioTrackSelectorPopUp> (audioKernel, assetManager, userData);
    // 80% of the page's width up to 960 pixels: a page 1000 wide gives 800, and from 1200 on the
    // width stays at 960.
    browser->setSize ((int) std::min (960.0f, (float) getWidth() * 0.8f), (int) ((float) getHeight() * 0.92f));

    juce::Component::SafePointer<PlayerPage> page (this);
    browser->packagePlayedCallback = [page] (Package* package)
    {
        if (page != nullptr)
            page->onPreviewPackage (package);
    };
    browser->packageSelectedCallback = [page] (Package* package)
    {
        if (page == nullptr)
            return;

        // The preview ends first, then the choice is applied, and the box closes last. Choosing
        // the current Sound Universe changes nothing but still closes the browser.
        page->onStopPreListen();
        page->onPackageSelected (package);
        page->closeCallOutBox();
    };

    // The area serves both as the target and as the space to fit into, and the arrow has no size,
    // so the box appears as a centred panel.
    const auto area = centredAbovePageMiddle (browser->getWidth(), browser->getHeight());
    showCallOutBox (std::move (browser), area, area, 0.0f, [page]
        {
        if (page == nullptr)
            return;

        // Undone here and not in the selection callback, so that closing the browser without a
        // choice also lifts the darkening and ends the preview.
        page->blackOverlay->setVisible (false);
        page->onStopPreListen();
        page->audioTrackSelectorOpen = false; });
    audioTrackSelectorOpen = true;
}

void PlayerPage::onPreviewPackage (Package* package)
{
    // The score stops first, so that preview and score do not sound together; onPlayStop does the
    // reverse when playback starts.
    stopPlayback();
    audioKernel->previewPackage (package, preListenMarkers.front(), preListenScore);
}

// Nothing to do: the browser starts its previews through onPreviewPackage.
void PlayerPage::onPackagePlayed (Package*)
{
}

void PlayerPage::onPackageSelected (Package* package)
{
    // Choosing the current one again must not discard its music, so it ends here.
    if (package == nullptr || package == packages().getCurrentPackage())
        return;

    stopPlayback();
    // Must precede makeSong, which takes the tempo and the package from the lookup. The project
    // stores only the id.
    packages().setCurrentPackage (package);
    videoPlayer->setCurrentAudioTrack (package);

    auto& project = projectDataController->projectData;
    project.packageId = package->id;

    // Without a sound logo there is nothing to play in its sections.
    if (!SectionLayout::sonicLogoSeconds (package).has_value())
        for (auto& section : project.sections.list)
            if (section->timeMarker.type == ScorePartType::SonicLogo)
                section->timeMarker.type = ScorePartType::Silence;

    // The old events belong to the former Sound Universe. With the list empty and rebuildSong set,
    // the kernel composes new music, while the sections keep their order and are only converted to
    // the new tempo.
    project.score.events.clear();
    makeSong (false, true, HistoryEvent::SelectAudioTrack, true);
    // All blocks are refreshed, because the loop above may have turned sound logo sections into
    // silence.
    relayoutSectionViews (nullptr);
}

//==============================================================================
void PlayerPage::onExportButtonClick()
{
    if (projectDataController->projectData.videoUrl.isEmpty())
        return;

    // The pop-up is given the extension with its dot, such as ".MOV", or an empty text if the
    // video is not a local file.
    auto dialog = std::make_unique<ExportPopUp> (videoFile().getFileExtension().toUpperCase());
    juce::Component::SafePointer<PlayerPage> page (this);
    dialog->onExportAudio = [page]
    {
        if (page == nullptr)
            return;

        // The chooser is launched before the box closes; closing only begins here, so this
        // callback is not destroyed while it runs.
        page->onExportAudioButtonClick();
        page->closeCallOutBox();
    };
    dialog->onExportVideo = [page]
    {
        if (page == nullptr)
            return;

        page->onExportVideoButtonClick();
        page->closeCallOutBox();
    };

    dialog->setSize (312, 254);
    const auto area = centredAbovePageMiddle (312, 254);
    showCallOutBox (std::move (dialog), area, area, 0.0f, {});
}

void PlayerPage::onExportAudioButtonClick()
{
    if (!projectDataController->projectData.videoUrl.isEmpty())
        askExportDestination (*exportAudioChooser, PersistentFileChooser::audioExportName (videoFile(), currentPackageName()), &PlayerPage::exportAudioTo);
}

// The two exports differ only in their chooser, the suggested name and the member function that
// takes the chosen file. Playback stops before the chooser shows, because the song is copied
// afterwards and that needs it at rest.
void PlayerPage::askExportDestination (PersistentFileChooser& chooser, const juce::String& defaultName, void (PlayerPage::*exportTo) (const juce::File&))
{
    stopPlayback();

    juce::Component::SafePointer<PlayerPage> page (this);
    chooser.launch ([page, exportTo] (const juce::File& file, const juce::URL&)
        {
        if (page != nullptr)
            (page->*exportTo) (file); },
        defaultName);
}

void PlayerPage::exportAudioTo (const juce::File& chosen)
{
    // An empty name means the chooser was cancelled, which ends the export without a message.
    if (chosen.getFileName().isEmpty() || !hasRoomForExport (chosen))
        return;

    // Copied on this thread with playback stopped; the file replaces an earlier one only once complete.
    const auto music = SongAudioExporter::render (*audioKernel);
    // An empty render counts as a failure and writes nothing, so an earlier file of that name
    // stays.
    const auto ok = !music.isEmpty() && SongAudioExporter::writeToFile (music, chosen).wasOk();

    showMessage ({}, ok ? "Your audio file has been successfully exported." : "Audio file export failed.");
    reportExport ("audio", ok);
}

void PlayerPage::onExportVideoButtonClick()
{
    // A second export cannot be started while one runs; startVideoExport asks again, since time
    // passes in the chooser.
    if (!projectDataController->projectData.videoUrl.isEmpty() && !videoExport.isRunning())
        askExportDestination (*exportVideoChooser, PersistentFileChooser::videoExportName (videoFile(), currentPackageName()), &PlayerPage::exportVideoTo);
}

void PlayerPage::exportVideoTo (const juce::File& chosen)
{
    // The space is checked for the chosen path; the change of extension below keeps the file in
    // the same folder.
    if (chosen.getFileName().isEmpty() || !hasRoomForExport (chosen))
        return;

    const auto source = videoFile();
    const auto destination = ExportDestination::withSourceExtension (chosen, source);

    if (!ExportDestination::replacesAnotherFile (chosen, destination))
    {
        startVideoExport (destination, source);
        return;
    }

    // The chooser asked about the name the user typed, not about this one.
    juce::Component::SafePointer<PlayerPage> page (this);
    presentAlertWindow (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::OkCancelBox, "Replace file?", "\"" + destination.getFileName() + "\" already exists.\nDo you want to replace it?", "Replace", "Cancel", ""),
        400,
        220,
        std::unique_ptr<juce::ModalComponentManager::Callback> (juce::ModalCallbackFunction::create ([page, destination, source] (int result)
            {
            // Only a result of 1 goes on; with another result no file is touched. Source and
            // destination are copies, so an edit made while the question is open does not change
            // them.
            if (page != nullptr && result == 1)
                page->startVideoExport (destination, source); })));
}

void PlayerPage::startVideoExport (const juce::File& destination, const juce::File& source)
{
    // Asked again because another export may have begun while a chooser or the question was open.
    if (videoExport.isRunning())
        return;

    const auto& folder = temporaryFolder.getFolder();
    // The song is rendered into the job before the worker starts, so later edits do not reach the
    // exported file. Without a temporary folder of its own the page uses the system's.
    VideoExportWorker::Job job{ source, destination, SongAudioExporter::render (*audioKernel), folder != juce::File() ? folder : juce::File::getSpecialLocation (juce::File::tempDirectory) };
    auto* area = videoPlayer.get();

    videoExport.start (std::move (job),
        { [area]
            { area->showExportProgress(); },
            [area] (double fraction)
            { area->exportProgress.store (fraction, std::memory_order_relaxed); },
            [this] (const VideoExportWorker::Result& result)
            { videoExportFinished (result); } });
}

void PlayerPage::videoExportFinished (const VideoExportWorker::Result& result)
{
    videoPlayer->hideExportProgress();

    // The pair holds success first and then the reason for a failure in UTF-8, which is shown as
    // it stands.
    if (result.first)
        showMessage ({}, "Your video file has been successfully exported.");
    else
        showMessage ("Export failure", juce::String::fromUTF8 (result.second.c_str()));

    reportExport ("video", result.first);
}

bool PlayerPage::hasRoomForExport (const juce::File& destination)
{
    // The query can be replaced, and the limit is applied to its answer. The volume's own query
    // gives 0 when it cannot be asked, which counts as too little, whereas a negative answer
    // passes.
    if (ExportDestination::hasRoomForExport (freeSpaceQuery (destination)))
        return true;

    showMessage ("Not enough disk space", "You need at least 1 GB of free space to export.");
    return false;
}

void PlayerPage::showMessage (const juce::String& title, const juce::String& message)
{
    presentAlertWindow (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, title, message, "Ok", "", ""), 400, 220, {});
}

void PlayerPage::reportExport (const juce::String& exportType, bool succeeded)
{
    if (server != nullptr)
        server->postExportLog (projectDataController->projectData.packageId, (int) projectDataController->duration, exportType, succeeded ? 0 : 1);
}

juce::File PlayerPage::videoFile() const
{
    const auto& url = projectDataController->projectData.videoUrl;
    // An address that is not a local file gives an empty File, which callers see as a file without
    // name or extension.
    return url.isLocalFile() ? url.getLocalFile() : juce::File();
}

juce::String PlayerPage::currentPackageName()
{
    const auto* package = packages().getCurrentPackage();
    return package != nullptr ? juce::String::fromUTF8 (package->name.c_str()) : juce::String();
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

void PlayerPage::wantsToEraseSection (SectionView* view, bool ask)
{
    // The last section stays: a project always has one.
    if (view == nullptr || projectDataController->projectData.sections.list.size() < 2)
        return;

    // Without the question the section goes at once; otherwise the card decides, and it holds only
    // weak pointers because the view can be rebuilt while it is open.
    if (!ask)
    {
        removeSection (view);
        return;
    }

    auto card = std::make_unique<RemoveSectionPopUp>();
    juce::Component::SafePointer<PlayerPage> page (this);
    juce::Component::SafePointer<SectionView> section (view);

    card->onCancel = [page, section]
    {
        if (page != nullptr)
            page->closeCallOutBox();

        if (section != nullptr)
            section->eraseButton->setVisible (false);
    };
    card->onConfirm = [page, section]
    {
        if (page == nullptr)
            return;

        // If the view has gone, the pointer is null here; removeSection then looks up no section
        // and gets the index -1.
        page->removeSection (section);
        page->closeCallOutBox();
    };

    presentPopUp (std::move (card), view, 300, 102, {});
}

void PlayerPage::removeSection (SectionView* view)
{
    stopPlayback();
    const auto index = view != nullptr ? indexOfSection (view->settings) : -1;

    // The count is checked again, since the list may have changed while the card was open.
    // removeSectionAtIndex has to refuse -1, and then nothing is composed.
    if (projectDataController->projectData.sections.list.size() < 2 || !projectDataController->removeSectionAtIndex (index))
        return;

    // The blocks are rebuilt before the score is updated, as the removed section's view would
    // point at a section that no longer exists.
    videoPlayer->transport->timelineSlider->resetMarkers();
    onSectionCountChanged (false);
}

// Compares addresses and never reads through the pointer, so it may be asked about a section
// already removed and then answers -1.
int PlayerPage::indexOfSection (const SectionSettings* section) const
{
    const auto& list = projectDataController->projectData.sections.list;

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == section)
            return (int) i;

    return -1;
}

void PlayerPage::closeCallOutBox()
{
    // This only asks the box to close. callOutBox is cleared and the dismiss callback runs later,
    // when the box is destroyed, so a card's own button may call it.
    if (callOutBox != nullptr)
        callOutBox->exitModalState (0);
}

void PlayerPage::sectionTimeHasChanged (bool moved)
{
    // Sorted before the update, because the kernel gets the markers in the order of the list and a
    // moved section may have passed another.
    projectDataController->projectData.sections.sort();
    stopPlayback();
    updateScore (moved ? HistoryEvent::MoveSection : HistoryEvent::ChangeSectionLength);
}

void PlayerPage::onSectionCountChanged (bool added)
{
    // The kernel compares nothing here; the flag only chooses the name under which the change
    // enters the history.
    updateScore (added ? HistoryEvent::AddSection : HistoryEvent::RemoveSection);

    if (const auto* package = packages().getCurrentPackage())
        videoPlayer->setTempo (package->tempo, true);
}

void PlayerPage::onReshuffle (SectionSettings* section)
{
    stopPlayback();
    // Only the part at this index is composed again, and the index refers to the same list that
    // the markers come from.
    audioKernel->reshufflePart (packages(), projectDataController->projectData.markers(), indexOfSection (section), HistoryEvent::Reshuffle);
    goToSectionStart (section);
}

void PlayerPage::onUseTheme (bool useTheme, SectionSettings* section)
{
    // An unchanged choice must not cause a render or a history entry.
    if (section->timeMarker.usesTheme == useTheme)
        return;

    stopPlayback();
    section->timeMarker.usesTheme = useTheme;
    updateScore (HistoryEvent::ChangeUseTheme);
    relayoutSectionViews (section);
    goToSectionStart (section);
}

void PlayerPage::onScorePartTypeChanged (ScorePartType type, SectionSettings* section)
{
    if (section->timeMarker.type == type)
        return;

    section->timeMarker.type = type;
    stopPlayback();
    const auto index = indexOfSection (section);
    // Taken after the new type is stored, so both kernel calls below see it.
    const auto markers = projectDataController->projectData.markers();
    // The two requests make up one edit: the first carries None and only the second the event, so
    // the history gets a single entry.
    audioKernel->updateParts (packages(), markers, false, HistoryEvent::None);
    audioKernel->reshufflePart (packages(), markers, index, HistoryEvent::ChangeSectionType);
    relayoutSectionViews (nullptr);
    goToSectionStart (section);
}

void PlayerPage::relayoutSectionViews (const SectionSettings* onlySection)
{
    // On a later turn, once the render has been shown: the blocks redraw their names and marks.
    juce::Component::SafePointer<PlayerPage> page (this);
    juce::MessageManager::callAsync ([page, onlySection]
        {
        if (page == nullptr)
            return;

        for (const auto& view : page->videoPlayer->transport->timelineSlider->scoreView->sectionViewManager.views)
        {
            // The section is only compared and never read, as it may have been removed before this
            // turn. A null section means all blocks.
            if (onlySection != nullptr && view->settings != onlySection)
                continue;

            view->resized();
            view->repaint();
        } });
}

void PlayerPage::goToSectionStart (SectionSettings* section)
{
    const auto* package = packages().getCurrentPackage();

    if (section == nullptr || package == nullptr || package->tempo <= 0)
        return;

    // Beat 16 at a tempo of 120 is 8 seconds in. The time is worked out now, so the later call
    // carries a number and does not depend on the section still existing.
    const auto seconds = section->timeMarker.scoreTime.inBeats() * 60.0 / package->tempo;
    juce::Component::SafePointer<PlayerPage> page (this);
    juce::MessageManager::callAsync ([page, seconds]
        {
        if (page == nullptr)
            return;

        page->videoPlayer->videoContainer->setPlayPosition (seconds);

        // The song is moved along with the picture, to seconds times the sample rate: 8 seconds at
        // 44100 is sample 352800. With only one of them moved, sound and picture would part.
        if (page->audioKernel->getSong (Slot::score) != nullptr)
            page->audioKernel->setPosition (Slot::score, (int) ((float) seconds * page->audioKernel->getSampleRate())); });
}

void PlayerPage::onAddSectionMenuAction()
{
    videoPlayer->transport->addSection();
}

void PlayerPage::onStopPreListen()
{
    audioKernel->stopPreview();
}

void PlayerPage::didSelectSection (SectionView* view)
{
    if (view == nullptr)
        return;

    auto* settings = view->settings;
    // The second argument tells the card whether the current Sound Universe has a sound logo.
    auto card = std::make_unique<SectionSettingsPopUp> (settings, SectionLayout::sonicLogoSeconds (packages().getCurrentPackage()).has_value());
    juce::Component::SafePointer<PlayerPage> page (this);

    // The card's choices act only while its section is still in the project.
    const auto withSection = [page, settings] (const std::function<void (PlayerPage&)>& edit)
    {
        if (page != nullptr && page->indexOfSection (settings) >= 0)
            edit (*page);
    };

    // A reshuffle closes the card, while the theme and type choices below leave it open for
    // further changes.
    card->onReshuffleClicked = [withSection, settings]
    {
        withSection ([settings] (PlayerPage& p)
            {
            p.onReshuffle (settings);
            p.closeCallOutBox(); });
    };
    card->onUseThemeChanged = [withSection, settings] (bool useTheme)
    {
        withSection ([useTheme, settings] (PlayerPage& p)
            { p.onUseTheme (useTheme, settings); });
    };
    card->onPartTypeChanged = [withSection, settings] (ScorePartType type)
    {
        withSection ([type, settings] (PlayerPage& p)
            { p.onScorePartTypeChanged (type, settings); });
    };

    juce::Component::SafePointer<SectionView> section (view);
    presentPopUp (std::move (card), view, 300, 246, [section]
        {
        if (section != nullptr)
            section->eraseButton->setVisible (false); });
}

void PlayerPage::onVolumeButton (unsigned long track, juce::Button* button)
{
    auto& project = projectDataController->projectData;
    // Track 0 is the composed score and any other number the video's own sound. The card gets the
    // address of the settings inside the project, so the project has to keep them while it is
    // open.
    auto card = std::make_unique<VolumePopUp> (track == 0 ? "Sound Track Volume" : "Original Audio Volume",
        track == 0 ? &project.scoreTrackSettings : &project.sourceTrackSettings);
    juce::Component::SafePointer<PlayerPage> page (this);

    card->onVolumeChanged = [page] (float)
    {
        if (page != nullptr)
            page->videoPlayer->transport->timelineSlider->showTrackVolumes();
    };

    // Recorded at the end of a drag, or on closing if a change is still unrecorded, so that one
    // drag does not fill the history with its steps.
    const auto recordChange = [page]
    {
        if (page != nullptr)
            page->projectDataController->pushHistory (HistoryEvent::VolumeChange);
    };
    card->onVolumeDragEnded = recordChange;
    card->onClosedAfterUnrecordedChange = recordChange;

    presentPopUp (std::move (card), button, 300, 102, {});
}

void PlayerPage::onSendAudioLog (const QALogFeedback& feedback)
{
    // The music plays on: its copy only reads the song.
    const auto logs = DirManager::getInstance().getAppDataRootDirectory().getChildFile ("Logs");
    auto job = AudioLogExporter::prepare (*audioKernel, *projectDataController, feedback, logs, juce::Time::getCurrentTime(), (uint64_t) juce::Random::getSystemRandom().nextInt64());

    auto& area = *videoPlayer;
    // The display is the one the video export uses, and it is taken down before the outcome is
    // shown.
    area.showExportProgress();
    audioLogExporter.start (std::move (job),
        { [&area] (double share)
            { area.exportProgress = share; },
            [&area] (AudioLogExporter::Outcome outcome)
            {
                area.hideExportProgress();
                area.presentPopUp (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, "", AudioLogExporter::describe (outcome), "Ok", "", ""), 400, 220, nullptr);
            } });
}

void PlayerPage::didUpdateBuffers (unsigned long track, HistoryEvent event)
{
    const auto* song = audioKernel->getSong (Slot::score);

    // The report may name a track that the current song does not have, or come when there is no
    // song.
    if (song == nullptr || track >= song->getNumTracks())
        return;

    const auto& rendered = song->getTrack (track);
    // Track and waveform share their number, so track 1 fills the lane that makeSong empties for a
    // video without sound.
    videoPlayer->setAudioBuffer (track, rendered.getChannels(), (unsigned long) rendered.getLength());

    // The entry is taken once the render is done, so it holds the newly composed score.
    if (event != HistoryEvent::None)
        projectDataController->pushHistory (event);
}

bool PlayerPage::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    using Action = PlayerPageKeys::Action;
    // The result also depends on the user being a super user; without user data it is treated as
    // an ordinary one.
    const auto action = PlayerPageKeys::actionFor (key, userData != nullptr && userData->isSuperUser);

    switch (action)
    {
        case Action::nextType:
        case Action::previousType:
            // Without a section under the play head nothing changes, but the key still counts as
            // used and goes no further.
            if (auto* view = videoPlayer->getSectionViewOnPlayHead())
            {
                const auto type = view->settings->timeMarker.type;
                onScorePartTypeChanged (action == Action::nextType ? PlayerPageKeys::nextType (type) : PlayerPageKeys::previousType (type), view->settings);
            }
            return true;

        case Action::stepBack:
        case Action::stepForward:
            stepPlayHead (action == Action::stepForward ? PlayerPageKeys::stepSeconds : -PlayerPageKeys::stepSeconds);
            return true;

        case Action::eraseSection:
            if (auto* view = videoPlayer->getSectionViewOnPlayHead())
                videoPlayer->transport->wantsToEraseSection (view, true);
            return true;

        case Action::toggleQaPanel:
        {
            auto& panel = *videoPlayer->debugView;
            panel.setVisible (!panel.isVisible());
            return true;
        }

        case Action::none:
        default:
            return false;
    }
}

void PlayerPage::stepPlayHead (double seconds)
{
    // Like a short drag of the timeline: playback stops at the first step of a burst and resumes
    // once, after the last.
    auto& transport = *videoPlayer->transport;
    const auto duration = videoPlayer->videoContainer->getVideoDuration();
    const auto current = transport.timelineSlider->getValue();

    // Read before onStop below ends playback, since the flag would no longer tell afterwards.
    transport.wasPlayingBeforeDrag = transport.isPlaying;
    const auto wasPlaying = transport.wasPlayingBeforeDrag;
    videoPlayer->onStop();
    transport.onTimelineSliderChanged ((float) PlayerPageKeys::steppedPlayHead (current, seconds, duration));
    throttler.trigger (wasPlaying);
}

//==============================================================================
void PlayerPage::stopPlayback()
{
    // Music, picture and the play button's look are each set here directly. Edits call this before
    // they ask for new music, so that the kernel does not play a song while its parts are
    // replaced.
    audioKernel->setPlaying (Slot::score, false);
    videoPlayer->videoContainer->stop();
    videoPlayer->playButtonLookAndFeel.isPlaying = false;
}

void PlayerPage::reloadRestoredProject()
{
    stopPlayback();
    // The restored document may name another Sound Universe, so its display is refreshed before
    // the load.
    videoPlayer->setCurrentAudioTrack (packages().getCurrentPackage());
    // Restored, so the stored events are played again; not recorded, so stepping through the
    // history adds no entry to it.
    loadVideo (true, false);
}

void PlayerPage::resumeAfterNudge (bool wasPlaying)
{
    auto& transport = *videoPlayer->transport;

    // Either the flag handed over by the throttler or the one kept in the transport is enough to
    // resume.
    if (wasPlaying || transport.wasPlayingBeforeDrag)
        videoPlayer->onPlay();

    transport.updateTooltip ((float) transport.timelineSlider->getValue(), false);
}
