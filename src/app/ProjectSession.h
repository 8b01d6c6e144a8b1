#pragma once

#include "app/ProjectSessionHost.h"
#include "project/ProjectFile.h"
#include "ui/SaveQuitPopUp.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AppProperties;
class MenuBar;
class ProjectDataController;

/**
    The current project's file and every way of leaving it: saving (to the known file, or to one
    the user chooses), opening a project file (with the search for a video that moved), the
    question about unsaved changes, the new project and the quit check.

    A save counts only once the file is written: only then does the project stop needing a save,
    the file head the recent projects and (when asked) become the project's file; a failed write
    is shown and keeps everything else as it was. Opening is all or nothing: the open project,
    its history, its file and the recent projects change only once the whole file has been read.

    Checks that may stop an operation answer a std::function<void (bool)> at most once: true to
    go on, false to leave everything as it is; when the user chooses to save and the project is
    not written, the check does not answer.

    A project asked for while a check, or a dialog, chooser or menu of the window, is under way
    is never dropped: it waits (a later one taking its place) and opens once they have closed.
    When the check lets its operation go on (the edits were saved or given up), the project takes
    that operation's place: the quit, the new project or the other project, which it would only
    have replaced, does not happen, and nothing is asked again.

    Holds references to the controller, the settings, the menu bar (whose currentProjectUrl is
    the project's file and whose saveProject saves) and the host; all outlive it. Callbacks given
    to the host's dialogs and choosers refer to this object, so the host closes them first.
    Message thread only.
*/
class ProjectSession : private juce::Timer
{
public:
    ProjectSession (ProjectDataController& controller, AppProperties& appProperties, MenuBar& menuBar, ProjectSessionHost& host);

    //==============================================================================
    /** Writes the project and its snapshots to the file; on success the project no longer needs
        a save and the file heads the recent projects. False, after a message, when it was not written. */
    bool saveProjectFile (const juce::URL& file);

    /** Asks for a file (nothing happens while the project has no video), writes it and, when
        makeCurrent is set, makes it the project's file. The callback (may be empty) hears whether
        the project was written; false also when the chooser was cancelled. */
    void askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent);

    //==============================================================================
    /** Brings the window to the front, closes the page's pop-up, asks about unsaved changes,
        then opens the project. While a check or a dialog of the session is under way the project
        waits for it (see above). */
    void loadProjectFile (const juce::URL& file);

    /** Opens a project handed over once the quit was decided, which gives way to it: the current
        project goes as the quit would have taken it (saved or given up as answered), so nothing
        is asked. */
    void openInsteadOfQuitting (const juce::URL& file);

    /** Opens the project without asking: a file that is missing or cannot be read as a project
        shows a message; a text that is not JSON at all is left silently; a project whose video is
        missing offers to look for it, writes the new place into the file and opens it then. */
    void loadProject (const juce::URL& file);

    //==============================================================================
    /** Answers true at once while nothing would be lost; otherwise asks the user (save, discard
        or cancel). A request made while another check is under way (its question or its save;
        for the quit, until it has answered) is dropped. */
    void askForUnsavedData (std::function<void (bool)> callback, SaveQuitPopUp::UnsavedChangeContext context);

    /** After the unsaved-changes check: a new project with the library's first Sound Universe,
        no file, no history and no snapshot. */
    void newProject();

    /** Answers whether the program may quit: at once while nothing can hold unsaved changes,
        else after the unsaved-changes check, on a later turn of the message loop. A project
        waiting to open calls the quit off (answered false) and opens instead. */
    void willQuit (std::function<void (bool)> callback);

    //==============================================================================
    /** The extension of the project files this program writes. */
    static constexpr const char* projectExtension = ".mdrz";

    /** How often a waiting project looks again whether the window still asks the user something. */
    static constexpr int askingPollMs = 200;

    /** Sizes of the dialogs. */
    static constexpr int questionWidth = 420;
    static constexpr int questionHeight = 254;
    static constexpr int messageWidth = 400;
    static constexpr int messageHeight = 220;

private:
    void check (std::function<void (bool)> callback, SaveQuitPopUp::UnsavedChangeContext context, bool answerLater);
    void endCheck (const std::function<void (bool)>& callback, bool answerLater, std::optional<bool> answer);
    void finishCheck (const std::function<void (bool)>& callback, std::optional<bool> answer);
    void openWaitingProjectWhenFree();
    void timerCallback() override;
    void replaceProjectWith (const juce::URL& file);
    void chooseSaveLocation (const juce::String& defaultName, std::function<void (bool)> callback, bool makeCurrent);
    void saveToChosenFile (const juce::File& chosen, const std::function<void (bool)>& callback, bool makeCurrent);
    void applyProject (const juce::URL& file, ProjectFile::Contents&& contents);
    void offerVideoSearch (const juce::URL& file, const juce::URL& video, std::shared_ptr<const std::string> text);
    void relocateVideo (const juce::URL& file, const juce::File& video, const std::string& text);
    void startNewProject();
    void showMessage (const juce::String& title, const juce::String& message);
    void showLoadFailure();

    ProjectDataController& controller;
    AppProperties& appProperties;
    MenuBar& menuBar;
    ProjectSessionHost& host;
    /** From the question until the check has answered or its save has failed. */
    bool checking = false;
    /** A project asked for while a check or a dialog was under way. */
    std::optional<juce::URL> waitingProject;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProjectSession)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectSession)
};
