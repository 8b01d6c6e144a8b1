#pragma once

#include "ui/PersistentFileChooser.h"
#include "ui/PopUpBase.h"

#include <functional>
#include <memory>

class Package;

/**
    What the project's file operations need of the window around them: its dialogs and file
    choosers, and the editing page that shows the project. The main component implements it.

    Message thread only.

    @see ProjectSession
*/
class ProjectSessionHost
{
public:
    virtual ~ProjectSessionHost() = default;

    /** Shows the dialog modally at width x height and returns at once. onAnswer (may be empty)
        is told the dialog's answer code once, also when the dialog goes without an answer (0). */
    virtual void presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::function<void (int)> onAnswer) = 0;

    /** Opens the chooser and returns at once. onChosen is told the chosen file, or an empty
        file when nothing was chosen. */
    virtual void chooseFile (PersistentFileChooser::Kind kind, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen) = 0;

    /** Whether the editing page is the page on show. */
    virtual bool isEditing() const = 0;

    /** Whether the editing page's video area holds a video. */
    virtual bool hasVideo() const = 0;

    /** Stops the music and the video. */
    virtual void stopPlayback() = 0;

    /** Closes the editing page's pop-up, if one is open: a history list or a section card
        points into the project, which is about to go. */
    virtual void closePagePopUp() = 0;

    /** Brings the window, and the dialog or chooser on show over it, to the front. */
    virtual void bringToFront() = 0;

    /** Whether a dialog, chooser or menu of the window awaits the user: one of the editing
        page's, or the session's own. */
    virtual bool isAskingUser() const = 0;

    /** The first Sound Universe of the library; nullptr when it holds none. */
    virtual Package* getFirstPackage() = 0;

    /** Shows the current Sound Universe and loads the project's video and music: a project read
        from its file, or a new one. */
    virtual void showLoadedProject() = 0;
    virtual void showNewProject() = 0;
};
