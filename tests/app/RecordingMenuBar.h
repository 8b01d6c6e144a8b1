/*
 * Records what a menu bar is asked to do, so that a test can check which operations ran and in
 * what order without any file, dialog or player being involved. The overridden operations append a
 * line of text to one list, apart from getAppProperties, which hands back the pointer given at
 * construction. Where a caller expects an outcome, the test supplies it, through the answer to a
 * save or a stored callback. PrintTo sits in the juce namespace because GoogleTest finds it by
 * argument-dependent lookup.
 */
#pragma once

#include "app/MenuBar.h"
#include "services/UserData.h"

#include <ostream>

namespace juce
{
/** Lets test failures show the recorded calls. */
inline void PrintTo (const StringArray& texts, std::ostream* out)
{
    *out << "{ " << texts.joinIntoString (" | ") << " }";
}
} // namespace juce

/** A menu bar whose operations only note their calls, in order, as "name" or "name argument". */
class RecordingMenuBar : public MenuBar
{
public:
    RecordingMenuBar (AppProperties* settingsToUse, UserData* user)
        : MenuBar (settingsToUse, user)
        , settings (settingsToUse)
    {
    }

    // The call is noted even when the answer is false, so a failed write can be told from one
    // never tried.
    bool saveProjectFile (juce::URL file) override
    {
        note ("saveProjectFile " + file.toString (true));
        return writeSucceeds;
    }

    void loadProjectFile (juce::URL file) override { note ("loadProjectFile " + file.toString (true)); }

    // The callback is only stored: the test plays the user's choice by calling
    // saveLocationCallback with true or false. A second request replaces the first.
    void askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent) override
    {
        note (juce::String ("askForSaveLocation ") + (makeCurrent ? "current" : "aside"));
        saveLocationCallback = std::move (callback);
    }

    void undo() override { note ("undo"); }
    void redo() override { note ("redo"); }
    void quit() override { note ("quit"); }
    void newProject() override { note ("newProject"); }
    void showExportMenu() override { note ("showExportMenu"); }
    void exportAudio() override { note ("exportAudio"); }
    void exportVideo() override { note ("exportVideo"); }
    void willPerformMenuAction() override { note ("willPerformMenuAction"); }
    void addSection() override { note ("addSection"); }
    void removeSection() override { note ("removeSection"); }
    void reshuffleSection() override { note ("reshuffleSection"); }
    void toggleBrandMelody() override { note ("toggleBrandMelody"); }
    void importVideo() override { note ("importVideo"); }
    void selectPackage() override { note ("selectPackage"); }
    void showSnapshots() override { note ("showSnapshots"); }
    void showHistory() override { note ("showHistory"); }
    void takeSnapshot() override { note ("takeSnapshot"); }
    // Track 2 is noted as "openVolume 2".
    void openVolume (int track) override { note ("openVolume " + juce::String (track)); }
    void playPauseMenuAction() override { note ("playPauseMenuAction"); }
    void stop() override { note ("stop"); }
    AppProperties* getAppProperties() override { return settings; }

    bool performCommand (int commandID)
    {
        // Calls perform directly with nothing but the ID filled in, so the command manager takes
        // no part.
        return perform (juce::ApplicationCommandTarget::InvocationInfo (commandID));
    }

    using MenuBar::commandManager;
    using MenuBar::inWindowMenuBar;
    using MenuBar::openChooser;

    juce::StringArray calls;
    std::function<void (bool)> saveLocationCallback;
    /** What saveProjectFile answers. */
    bool writeSucceeds = true;

private:
    void note (const juce::String& call) { calls.add (call); }

    AppProperties* settings;
};
