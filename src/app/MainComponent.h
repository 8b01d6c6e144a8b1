#pragma once

#include "app/Alert.h"
#include "app/FullScreenShortcut.h"
#include "app/LoginPageDelegate.h"
#include "app/MenuBar.h"
#include "app/OnBoardingPageDelegate.h"
#include "app/ProjectSessionHost.h"
#include "editor/PlayerPageDelegate.h"
#include "project/ProjectDataControllerDelegate.h"
#include "services/AppProperties.h"
#include "services/CredentialStore.h"
#include "services/EventLog.h"
#include "services/UserData.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/FullscreenAlert.h"
#include "ui/MenuBarLookAndFeel.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>

class AssetManager;
class AssetSynchronisation;
class AudioDeviceWatch;
class AudioKernel;
class AudioOutput;
class EditingCommands;
class LoginPage;
class OnBoardingPage;
class PlayerPage;
class ProjectDataController;
class ProjectSession;
class Server;
struct PersistentFileChooser;

/**
    The content of the main window and the application's controller: it owns every service the
    pages share (the kernel, the asset library with its alert sink, the project controller, the
    settings, the user's profile) and the three full-window pages, feeds the audio device, answers
    the commands of its MenuBar base, and switches the pages: the login page first, the onboarding
    page while the library synchronises after a login, then the editing page for the rest of the
    run. The pages are made once and only added to or removed from the children.

    Teardown first waits for every thread the pages and the synchronisation started, then shuts
    the audio down, and frees the services before the pages that point to them.

    The server client and the credential store (may be null: no password is remembered) come from
    the application and outlive this component. Message thread only, except the audio callbacks.
*/
class MainComponent : public juce::AudioAppComponent,
                      public PlayerPageDelegate,
                      public OnBoardingPageDelegate,
                      public LoginPageDelegate,
                      public MenuBar,
                      public ProjectDataControllerDelegate,
                      public ProjectSessionHost
{
public:
    MainComponent (Server& server, std::unique_ptr<CredentialStore> credentials);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;

    //==============================================================================
    /** Opens a project named from outside the program: once the editing page is shown (a later
        project replaces a pending one), as the open command does (see ProjectSession). */
    void loadProject (juce::URL url);

    /** Opens a project handed over once the quit was decided, which gives way to it; false, and
        nothing done, before the editing page is shown. */
    bool openInsteadOfQuitting (juce::URL url);

    /** Tells callback, at once or after asking the user, whether the program may quit. */
    void willQuit (std::function<void (bool)> callback);

    //==============================================================================
    void onLogin() override;
    void onStart() override;
    void onTimeout() override;
    void didChangeNeedsSave (bool needsSave) override;

    void onSaveButtonClicked() override;
    juce::KeyPressMappingSet* getKeyMappings() override;
    AppProperties* getAppProperties() override;

    //==============================================================================
    bool saveProjectFile (juce::URL file) override;
    void loadProjectFile (juce::URL file) override;
    void askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent) override;
    void undo() override;
    void redo() override;
    void quit() override;
    void newProject() override;
    void showExportMenu() override;
    void exportAudio() override;
    void exportVideo() override;
    void willPerformMenuAction() override;
    void addSection() override;
    void removeSection() override;
    void reshuffleSection() override;
    void toggleBrandMelody() override;
    void importVideo() override;
    void selectPackage() override;
    void showSnapshots() override;
    void showHistory() override;
    void takeSnapshot() override;
    void openVolume (int track) override;
    void playPauseMenuAction() override;
    void stop() override;

    //==============================================================================
    void presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::function<void (int)> onAnswer) override;
    void chooseFile (PersistentFileChooser::Kind kind, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen) override;
    bool isEditing() const override;
    bool hasVideo() const override;
    void stopPlayback() override;
    void closePagePopUp() override;
    void bringToFront() override;
    bool isAskingUser() const override;
    Package* getFirstPackage() override;
    void showLoadedProject() override;
    void showNewProject() override;

    //==============================================================================
    /** The page on show; the tests and the window read it. */
    juce::Component* getShownPage() const;

    LoginPage& getLoginPage() const noexcept { return *loginPage; }
    OnBoardingPage& getOnBoardingPage() const noexcept { return *onBoardingPage; }
    PlayerPage& getPlayerPage() const noexcept { return *playerPage; }
    bool hasStarted() const noexcept { return isStarted; }

    /** Size without a primary display. */
    static constexpr int fallbackWidth = 900;
    static constexpr int fallbackHeight = 600;
    /** Height of the in-window menu bar. */
    static constexpr int menuBarHeight = 32;
    /** The log of the sound device's changes, in the data folder's "Logs". */
    static constexpr const char* soundDeviceLogName = "Sound device.txt";

private:
    void showPage (juce::Component& shown, juce::Component& hidden);
    void joinWorkers();

    /** After the device changed its rate: renders the music again once the editing page is shown. */
    bool rebuildScoreAtNewRate();

    Server& server;
    std::unique_ptr<CredentialStore> credentialStore;
    EventLog soundDeviceLog;

    CustomLookAndFeel lookAndFeel;
    MenuBarLookAndFeel menuBarLookAndFeel;
    std::unique_ptr<AudioKernel> audioKernel;
    std::unique_ptr<LoginPage> loginPage;
    std::unique_ptr<PlayerPage> playerPage;
    std::unique_ptr<OnBoardingPage> onBoardingPage;
    std::unique_ptr<AssetSynchronisation> assetSynchronisation;
    std::unique_ptr<PersistentFileChooser> missingVideoChooser;
    Alert alert;
    std::unique_ptr<AssetManager> assetManager;
    std::unique_ptr<ProjectDataController> projectDataController;
    UserData userData;
    AppProperties appProperties;
    bool isStarted = false;
    juce::URL pendingProjectUrl;
    std::unique_ptr<AudioOutput> audioOutput;
    std::unique_ptr<AudioDeviceWatch> deviceWatch;
    std::unique_ptr<EditingCommands> editingCommands;
    FullScreenShortcut fullScreenShortcut{ *this };
    std::unique_ptr<ProjectSession> projectSession;
    /** The main component's dialog on show, if any; goes before the session its answers reach. */
    std::unique_ptr<FullscreenAlert> alertWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
