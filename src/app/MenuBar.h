#pragma once

#include "app/CommandShortcut.h"

#include <functional>
#include <memory>
#include <vector>

class AppProperties;
struct PersistentFileChooser;
struct UserData;

/** The application's menus and command target: one command table serves the menu items and
    the default keys alike, and every invoked command ends in one of the operations declared
    here, which the main component implements (the Help commands open web pages instead).

    Owns the command manager, the current project's file and the project choosers. The menus
    stay empty until enableMenus(); where the system has no menu bar they are shown in an
    in-window menu bar component, made here and laid out and shown by the main component.

    Message thread only.
*/
class MenuBar : public juce::MenuBarModel,
                public juce::ApplicationCommandTarget
{
public:
    enum class CommandID
    {
        NewProject = 1,
        OpenProject = 2,
        SaveProject = 3,
        SaveProjectAs = 4,
        Quit = 5,
        Undo = 6,
        Redo = 7,
        AddSection = 8,
        RemoveSection = 9,
        ReshuffleSection = 10,
        ToggleBrandMelody = 11,
        ImportVideo = 12,
        SelectSoundUniverse = 13,
        OpenSoundTrackVolume = 14,
        OpenOriginalAudioVolume = 15,
        PlayPause = 16,
        Stop = 17,
        ExportMenu = 18,
        ExportVideo = 19,
        ExportAudio = 20,
        OpenSnapshots = 21,
        OpenHistory = 22,
        TakeSnapshot = 23,
        AddUser = 24,
        TutorialFaq = 25,
        ShareFeedback = 26,
        TermsAndConditions = 27,
        Shortcuts = 28,
        PrivacyPolicy = 29
    };

    /** The 29 commands in menu order; built before main() and never changed. */
    static const std::vector<CommandShortcut> commandShortcuts;

    /** The settings store may not be built yet: it is only used once a chooser is launched. */
    MenuBar (AppProperties* appProperties, UserData* userData);
    ~MenuBar() override;

    //==============================================================================
    /** Makes the six menus appear; they stay for the rest of the run. */
    void enableMenus();

    /** Saves to the current project's file, or asks for one when there is none. The callback
        (may be empty) hears whether the project was written. */
    void saveProject (std::function<void (bool)> callback, bool makeCurrent);

    /** The file that the current project was last saved to or opened from; empty for a new one. */
    juce::URL currentProjectUrl;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    /** The default keys of every registered command, valid as long as this object. */
    virtual juce::KeyPressMappingSet* getKeyMappings();

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    //==============================================================================
    /** The name shown for a recent project: the file name, unescaped, without a project extension. */
    static juce::String recentProjectLabel (const juce::String& urlText);

    /** The feedback form's address with the user's names, the system and the program version. */
    static juce::String feedbackAddress (const juce::String& formAddress, const UserData& user);

    //==============================================================================
    // What the commands ask of the application.
    /** Writes the project to the file; false, after telling the user, when it was not written. */
    virtual bool saveProjectFile (juce::URL file) = 0;
    virtual void loadProjectFile (juce::URL file) = 0;
    virtual void askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void quit() = 0;
    virtual void newProject() = 0;
    virtual void showExportMenu() = 0;
    virtual void exportAudio() = 0;
    virtual void exportVideo() = 0;
    /** Called before every command, whichever it is. */
    virtual void willPerformMenuAction() = 0;
    virtual void addSection() = 0;
    virtual void removeSection() = 0;
    virtual void reshuffleSection() = 0;
    virtual void toggleBrandMelody() = 0;
    virtual void importVideo() = 0;
    virtual void selectPackage() = 0;
    virtual void showSnapshots() = 0;
    virtual void showHistory() = 0;
    virtual void takeSnapshot() = 0;
    /** 0 the sound track, 1 the video's own sound. */
    virtual void openVolume (int track) = 0;
    virtual void playPauseMenuAction() = 0;
    virtual void stop() = 0;
    virtual AppProperties* getAppProperties() = 0;

protected:
    /** Null where the menus live in the system menu bar. */
    std::unique_ptr<juce::Component> inWindowMenuBar;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<PersistentFileChooser> saveChooser;
    std::unique_ptr<PersistentFileChooser> openChooser;

private:
    void openProjectWithChooser();
    juce::PopupMenu makeRecentProjectsMenu();

    bool menusEnabled = false;
    UserData* userData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
