/*
 * Builds the services and the three pages, connects them, and passes work between them. Control
 * moves through delegate calls: an accepted login reaches onLogin, which shows the onboarding page
 * and starts the synchronisation; onStart then brings in the editing page and sets isStarted,
 * while onTimeout goes back to the login page. Until isStarted is set, a project from outside
 * waits in pendingProjectUrl and a new sample rate renders nothing. Project files are left to
 * ProjectSession, and editing commands go to EditingCommands or straight to the player page. The
 * construction order matters, since later objects take pointers to earlier ones.
 */
#include "app/MainComponent.h"

#include "app/AssetSynchronisation.h"
#include "app/AudioDeviceWatch.h"
#include "app/AudioOutput.h"
#include "app/EditingCommands.h"
#include "app/LoginPage.h"
#include "app/OnBoardingPage.h"
#include "app/ProjectSession.h"
#include "assets/AssetManager.h"
#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "project/ProjectDataController.h"
#include "services/DirManager.h"
#include "ui/ColorProperties.h"
#include "ui/PersistentFileChooser.h"

// The MenuBar base is constructed before appProperties and userData, so its constructor may keep
// their addresses but must not read through them.
MainComponent::MainComponent (Server& serverToUse, std::unique_ptr<CredentialStore> credentials)
    : MenuBar (&appProperties, &userData)
    , server (serverToUse)
    , credentialStore (std::move (credentials))
    , soundDeviceLog (DirManager::getInstance().getAppDataRootDirectory().getChildFile ("Logs").getChildFile (soundDeviceLogName))
{
    audioKernel = std::make_unique<AudioKernel>();
    missingVideoChooser = PersistentFileChooser::create (PersistentFileChooser::Kind::missingVideo, &appProperties);

    assetManager = std::make_unique<AssetManager> (DirManager::getInstance().getAssetsPath(), &server, alert);
    assetManager->tagPalette = { ColorProperties::mdColorBlue, ColorProperties::mdColorGreen, ColorProperties::mdColorOrange };
    projectDataController = std::make_unique<ProjectDataController> (*assetManager);

    // Made before the device is opened, because prepareToPlay and getNextAudioBlock use
    // audioOutput without a null check. The callback can do no harm before the pages exist:
    // rebuildScoreAtNewRate returns false until isStarted is set.
    audioOutput = std::make_unique<AudioOutput> (*audioKernel, [this]
        { return rebuildScoreAtNewRate(); });
    AudioDeviceWatch::Options watchOptions;
    watchOptions.report = [this] (const juce::String& line)
    { soundDeviceLog.write (line); };
    // The watch opens the device through this callback, which asks for no inputs, only the output
    // channels AudioOutput renders.
    deviceWatch = std::make_unique<AudioDeviceWatch> (
        deviceManager, [this]
        { setAudioChannels (0, AudioOutput::numOutputChannels); },
        std::move (watchOptions));
    deviceWatch->openDevice();

#if JUCE_MAC
    setMacMainMenu (this);
#endif

    if (inWindowMenuBar != nullptr)
    {
        inWindowMenuBar->setLookAndFeel (&menuBarLookAndFeel);
        // Added without being made visible; onStart shows the bar together with the editing page.
        addChildComponent (*inWindowMenuBar);
    }

    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache(); // text without a font of its own takes the new default's typeface
    lookAndFeel.setColour (juce::TextButton::textColourOnId, ColorProperties::white);
    lookAndFeel.setColour (juce::TextButton::textColourOffId, ColorProperties::lightTextColor);

    playerPage = std::make_unique<PlayerPage> (this, assetManager.get(), audioKernel.get(), projectDataController.get(), &server, &appProperties, &userData);
    editingCommands = std::make_unique<EditingCommands> (*playerPage);
    onBoardingPage = std::make_unique<OnBoardingPage> (assetManager.get(), audioKernel.get(), &userData, projectDataController.get());
    loginPage = std::make_unique<LoginPage> (assetManager.get(), audioKernel.get(), &userData, &appProperties, &server, credentialStore.get());

    // The synchronisation stands between the library and the page, which made itself the delegate.
    assetSynchronisation = std::make_unique<AssetSynchronisation> (*assetManager, *onBoardingPage, *this, *projectDataController, userData);
    assetManager->delegate = assetSynchronisation.get();
    // The catalogue's alerts come after the start-up's own dialogs, such as the failed-files list.
    alert.waitWhile = [this]
    { return assetSynchronisation->isRunning(); };
    onBoardingPage->delegate = this;
    loginPage->delegate = this;
    projectDataController->delegate = this;
    // The component is passed twice because the session takes two of its roles as separate
    // arguments.
    projectSession = std::make_unique<ProjectSession> (*projectDataController, appProperties, *this, *this);

    addAndMakeVisible (*loginPage);

    // Setting the size calls resized(), which uses all three pages unchecked, so this has to stay
    // below their construction.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setSize (display->userArea.getWidth(), display->userArea.getHeight());
    else
        setSize (fallbackWidth, fallbackHeight);

    deviceWatch->start();
    addKeyListener (&fullScreenShortcut);
}

MainComponent::~MainComponent()
{
    // Comes first, while the pages, the synchronisation and all the services still exist.
    joinWorkers();
    removeKeyListener (&fullScreenShortcut);
    // Does nothing if onStart never ran and the mappings were never added as a listener.
    removeKeyListener (getKeyMappings());

#if JUCE_MAC
    setMacMainMenu (nullptr);
#endif

    // Stops the audio callbacks before the members are destroyed; a callback after that would
    // reach a deleted audioOutput.
    shutdownAudio();

    // The bar is not a member of this class and outlives menuBarLookAndFeel, so it must let go of
    // it here.
    if (inWindowMenuBar != nullptr)
        inWindowMenuBar->setLookAndFeel (nullptr);

    // lookAndFeel is a member as well: neither this component nor JUCE's default may still point
    // to it when it is destroyed.
    setLookAndFeel (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MainComponent::joinWorkers()
{
    // Every thread of the pages and of the synchronisation ends before the services it uses go.
    loginPage->cancelAndJoinThreads();
    assetSynchronisation->cancelAndJoin();
    onBoardingPage->cancelAndJoinThreads();
    playerPage->cancelAndJoinWorkers();
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (ColorProperties::backgroundColor2);
}

// Lays out all three pages, including those that are not children at the moment, so a page already
// has its size when it is shown. Only the editing page makes room for the in-window menu bar: at
// 900 by 600 it starts at y = 32 and is 568 high. That strip is kept free even while the bar is
// hidden.
void MainComponent::resized()
{
    const auto bounds = getLocalBounds();
    loginPage->setBounds (bounds);
    onBoardingPage->setBounds (bounds);

    auto editingArea = bounds;

    if (inWindowMenuBar != nullptr)
        inWindowMenuBar->setBounds (editingArea.removeFromTop (menuBarHeight));

    playerPage->setBounds (editingArea);
}

// A page counts as shown when it is a child of this component. During a switch two pages are
// children for a moment and the earlier one in the list wins, so while onStart loads the video
// this still returns the onboarding page and isEditing() is false. Null if no page is a child.
juce::Component* MainComponent::getShownPage() const
{
    for (auto* page : std::initializer_list<juce::Component*>{ loginPage.get(), onBoardingPage.get(), playerPage.get() })
        if (page->getParentComponent() == this)
            return page;

    return nullptr;
}

// The new page is added before the old one goes, so the window is never without a page, and the
// focus is asked for last, when the page is in place.
void MainComponent::showPage (juce::Component& shown, juce::Component& hidden)
{
    addAndMakeVisible (shown);
    removeChildComponent (&hidden);
    shown.grabKeyboardFocus();
}

//==============================================================================
void MainComponent::onLogin()
{
    // Posted rather than done at once, so the login page is not removed while its own call to the
    // delegate is still running. The SafePointer turns null if this component is deleted before
    // the message arrives.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<MainComponent> (this)]
        {
            if (self == nullptr)
                return;

            self->addAndMakeVisible (*self->onBoardingPage);
            self->assetSynchronisation->start();
            self->removeChildComponent (self->loginPage.get()); });
}

void MainComponent::onTimeout()
{
    // Posted for the same reason as in onLogin: the caller finishes before its page is taken away.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<MainComponent> (this)]
        {
            if (self == nullptr)
                return;

            // The alert covers the window that holds the page, so the page goes back in first.
            self->showPage (*self->loginPage, *self->onBoardingPage);
            self->loginPage->setErrorMessage (LoginPage::LoginErrorType::LoginTimeout); });
}

void MainComponent::onStart()
{
    JUCE_ASSERT_MESSAGE_THREAD
    playerPage->videoPlayer->setCurrentAudioTrack (assetManager->currentPackage);
    addAndMakeVisible (*playerPage);
    projectDataController->clearHistory();
    // The menu shortcuts are attached only now, so they do nothing on the login and onboarding
    // pages.
    addKeyListener (getKeyMappings());

    if (inWindowMenuBar != nullptr)
        inWindowMenuBar->setVisible (true);

    playerPage->loadVideo (false, true);
    removeChildComponent (onBoardingPage.get());

    // Its keys work at once: it was made visible before it was added, so nothing gave it the focus.
    playerPage->grabKeyboardFocus();
    enableMenus();
    // Must be set before the pending project is opened; otherwise loadProject would only store the
    // URL again.
    isStarted = true;

    if (!pendingProjectUrl.isEmpty())
        loadProject (pendingProjectUrl);
}

void MainComponent::didChangeNeedsSave (bool needsSave)
{
    // There is no peer until the component is in a window on the desktop; the state is then not
    // passed on.
    if (auto* peer = getPeer())
        peer->setDocumentEditedStatus (needsSave);
}

//==============================================================================
void MainComponent::loadProject (juce::URL url)
{
    if (!isStarted)
    {
        pendingProjectUrl = url;
        return;
    }

    loadProjectFile (url);
}

bool MainComponent::openInsteadOfQuitting (juce::URL url)
{
    // Unlike loadProject, this does not keep the URL for later, so after false the caller still
    // has to deal with it.
    if (!isStarted)
        return false;

    projectSession->openInsteadOfQuitting (url);
    return true;
}

void MainComponent::willQuit (std::function<void (bool)> callback)
{
    projectSession->willQuit (std::move (callback));
}

void MainComponent::quit()
{
    // The application's own quit path asks willQuit too, and stops taking later launches.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
    else
        willQuit ([] (bool mayQuit)
            {
                // Without an application object the answer alone decides: true ends the message
                // loop, false leaves the program running.
                if (mayQuit)
                    juce::JUCEApplicationBase::quit(); });
}

//==============================================================================
void MainComponent::prepareToPlay (int, double sampleRate)
{
    // The expected block size is not passed on; only the sample rate matters here, as a change of
    // it can lead to rebuildScoreAtNewRate.
    audioOutput->prepareToPlay (sampleRate);
}

void MainComponent::releaseResources()
{
}

void MainComponent::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    // Runs on the audio thread, so nothing here may wait for the message thread or touch a
    // component.
    audioOutput->renderBlock (bufferToFill);
}

bool MainComponent::rebuildScoreAtNewRate()
{
    // Also protects against a null playerPage, since the device is opened in the constructor
    // before that page is made.
    if (!isStarted)
        return false;

    playerPage->makeSong (false, false, HistoryEvent::None, true);
    return true;
}

//==============================================================================
void MainComponent::onSaveButtonClicked()
{
    saveProject ({}, true);
}

juce::KeyPressMappingSet* MainComponent::getKeyMappings()
{
    // The qualified name is needed: a plain getKeyMappings() would call this override again
    // without end.
    return MenuBar::getKeyMappings();
}

AppProperties* MainComponent::getAppProperties()
{
    return &appProperties;
}

//==============================================================================
bool MainComponent::saveProjectFile (juce::URL file)
{
    return projectSession->saveProjectFile (file);
}

void MainComponent::loadProjectFile (juce::URL file)
{
    // Has no isStarted check; projects from outside the program go through loadProject, which has
    // one.
    projectSession->loadProjectFile (file);
}

void MainComponent::askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent)
{
    projectSession->askForSaveLocation (std::move (callback), makeCurrent);
}

void MainComponent::newProject()
{
    projectSession->newProject();
}

//==============================================================================
void MainComponent::presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::function<void (int)> onAnswer)
{
    std::unique_ptr<juce::ModalComponentManager::Callback> callback;

    // Without an onAnswer the callback stays null, and the dialog closes without reporting its
    // result.
    if (onAnswer)
        callback.reset (juce::ModalCallbackFunction::create ([onAnswer] (int answer)
            { onAnswer (answer); }));

    FullscreenAlert::show (alertWindow, this, std::move (popUp), width, height, std::move (callback));
}

void MainComponent::chooseFile (PersistentFileChooser::Kind kind, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen)
{
    // The main component keeps two of the choosers: the project's and the moved video's.
    jassert (kind == PersistentFileChooser::Kind::saveFile || kind == PersistentFileChooser::Kind::missingVideo);
    // The assertion above works in debug builds only; in a release build any kind other than
    // missingVideo gets the save chooser.
    auto& chooser = kind == PersistentFileChooser::Kind::missingVideo ? *missingVideoChooser : *saveChooser;

    // onChosen is moved into the lambda because the chooser may answer after this method has
    // returned.
    chooser.launch ([onChosen = std::move (onChosen)] (const juce::File& file, const juce::URL&)
        { onChosen (file); },
        defaultName);
}

bool MainComponent::isEditing() const
{
    return getShownPage() == playerPage.get();
}

bool MainComponent::hasVideo() const
{
    return !playerPage->videoPlayer->videoContainer->getCurrentVideoURL().isEmpty();
}

void MainComponent::stopPlayback()
{
    // Two things have to stop: the score's slot in the kernel and the video player.
    audioKernel->setPlaying (AudioKernel::Slot::score, false);
    playerPage->videoPlayer->onStop();
}

void MainComponent::closePagePopUp()
{
    editingCommands->closePopUp();
}

void MainComponent::bringToFront()
{
    if (auto* window = getTopLevelComponent(); window != nullptr && window->isOnDesktop())
        window->toFront (true);

    // Comes after the window is raised, so that an open dialog ends up above it and not behind.
    juce::ModalComponentManager::getInstance()->bringModalComponentsToFront (true);
}

bool MainComponent::isAskingUser() const
{
    // Counts every modal component in the program, not just the dialog held in alertWindow.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

Package* MainComponent::getFirstPackage()
{
    // Null both while there is no package list and when it is empty. The result points into the
    // list, so it is valid only as long as the list keeps that element.
    return assetManager->packages != nullptr && !assetManager->packages->empty() ? &assetManager->packages->front() : nullptr;
}

void MainComponent::showLoadedProject()
{
    playerPage->videoPlayer->setCurrentAudioTrack (assetManager->currentPackage);
    // The first argument is the only difference from showNewProject: true for a project that was
    // loaded, false for a new one.
    playerPage->loadVideo (true, true);
}

void MainComponent::showNewProject()
{
    playerPage->videoPlayer->setCurrentAudioTrack (assetManager->currentPackage);
    playerPage->loadVideo (false, true);
}

//==============================================================================
// The editing commands act on the editing page.
void MainComponent::willPerformMenuAction() { closePagePopUp(); }
// These forward without checking which page is shown; enableMenus() is called only in onStart.
void MainComponent::undo() { editingCommands->undo(); }
void MainComponent::redo() { editingCommands->redo(); }
void MainComponent::stop() { editingCommands->stop(); }
void MainComponent::removeSection() { editingCommands->removeSection(); }
void MainComponent::reshuffleSection() { editingCommands->reshuffleSection(); }
void MainComponent::toggleBrandMelody() { editingCommands->toggleBrandMelody(); }
void MainComponent::openVolume (int track) { editingCommands->openVolume (track); }
void MainComponent::showExportMenu() { playerPage->onExportButtonClick(); }
void MainComponent::exportAudio() { playerPage->onExportAudioButtonClick(); }
void MainComponent::exportVideo() { playerPage->onExportVideoButtonClick(); }
void MainComponent::addSection() { playerPage->onAddSectionMenuAction(); }
void MainComponent::importVideo() { playerPage->onOpenVideoFileButtonClick(); }
void MainComponent::selectPackage() { playerPage->onAudioTrackSelectorButtonClick(); }
// Snapshots and history share one handler; the second argument chooses, true for the snapshots.
void MainComponent::showSnapshots() { playerPage->onHistoryButton (false, true); }
void MainComponent::showHistory() { playerPage->onHistoryButton (false, false); }
void MainComponent::takeSnapshot() { playerPage->onTakeSnapshot(); }
void MainComponent::playPauseMenuAction() { playerPage->videoPlayer->onPlayPause(); }
