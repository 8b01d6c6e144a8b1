#pragma once

#include "ShownPage.h"

#include <juce_graphics/juce_graphics.h>

#include <chrono>
#include <functional>
#include <string>

class PrivateDisplay;
class SpawnedProcess;

/**
    What a user of the program does and sees, from outside it: which page the screen shows, the
    windows that are open, signing in through the login card, asking the main window to close.
    Waits poll with a limit, as a fallback against hangs; a wait for the program's screen ends
    early when the program has ended.

    The display and the program must outlive this object. Thread: one thread at a time.
*/
class ProgramUser
{
public:
    ProgramUser (PrivateDisplay& display, SpawnedProcess& program);

    /** Grabs the screen and tells its page; the grab stays at hand in getScreen(). */
    ShownPage::Page readPage();
    const juce::Image& getScreen() const noexcept { return screen; }

    bool waitForPage (ShownPage::Page page, std::chrono::milliseconds limit = std::chrono::seconds (60));
    bool waitForWindow (const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds (60));
    bool waitForNoWindow (const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds (60));

    /** Waits until the editing page's timeline shows the sections laid out for a video, in their
        colours: the music is composed. */
    bool waitForComposedMusic (std::chrono::milliseconds limit = std::chrono::seconds (120));

    /** Grabs the screen and counts the section colours its timeline shows. */
    size_t countSectionColours();

    /** Clicks into the card's two fields, types into each in place of what it held, then presses Return. */
    bool logIn (const std::string& username, const std::string& password);

    /** Chooses the file in the file dialog open under the name (the framework's own, centred on
        the screen): types its path into the name box and confirms; true once the dialog has gone
        and the main window has the keys again. */
    bool chooseInFileDialog (const std::string& dialogName, const std::string& path);

    /** Opens the editing page's video chooser with the media selector's video button and
        chooses the video in it. */
    bool importVideo (const std::string& path);

    /** Clicks the editing page's Export button and waits for the export dialog's window. */
    bool openExportDialog();

    /** Waits for the program's dialog window and for its card of the size, centred on the
        screen, to be drawn. */
    bool waitForDialog (int width, int height, std::chrono::milliseconds limit = std::chrono::seconds (10));

    /** Where a dialog card of the size shows: centred on the screen. */
    juce::Rectangle<int> dialogCard (int width, int height) const;

    /** Asks the program's main window to close, as a window manager does. */
    bool closeMainWindow();

    /** Polls until the condition holds or the limit has passed; whether it holds. */
    static bool waitFor (const std::function<bool()>& condition, std::chrono::milliseconds limit);

    /** The program's window title, and the video chooser's. */
    static constexpr const char* windowName = "Melodrift - v1.4";
    static constexpr const char* videoChooserName = "Ouvrir un fichier";
    /** The name of the window the program shows its dialogs in. */
    static constexpr const char* dialogWindowName = "Alert";

private:
    PrivateDisplay& display;
    SpawnedProcess& program;
    juce::Image screen;
};
