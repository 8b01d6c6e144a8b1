#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AppProperties;

/** One of the application's file choosers, opening at the folder in which the user last chose a
    file with it, also after a restart: the folder is kept per chooser id in the settings store
    under "fileChooser_" + id. The panel is the framework's own dialog, run asynchronously.

    A plain structure: its host fills the fields (or takes one of the application's six from
    create()), keeps it through std::unique_ptr and must keep it alive while its panel is open.
    Message thread only.
*/
struct PersistentFileChooser
{
    /** The application's choosers; each is also the chooser's id. */
    enum class Kind
    {
        saveFile,
        openProject,
        missingVideo,
        exportAudio,
        exportVideo,
        videoFile
    };

    /** A chooser of the kind with its title, patterns and flags, and the desktop (the home
        folder where there is no desktop) as its default folder.
    */
    static std::unique_ptr<PersistentFileChooser> create (Kind kind, AppProperties* settings);

    /** Opens the panel and returns at once. The callback is called once, when the panel closes,
        with the chosen file and its URL, or with an empty file and URL when nothing acceptable
        was chosen. A non-empty defaultName is proposed in the start folder.
    */
    void launch (std::function<void (const juce::File&, const juce::URL&)> callback, juce::String defaultName);

    /** The default name of a saved project: the video's name without extension, ".mdrz". */
    static juce::String projectFileName (const juce::File& video);

    /** The default name of an audio export: "<video name> - <Sound Universe>.wav". */
    static juce::String audioExportName (const juce::File& video, const juce::String& soundUniverseName);

    /** The default name of a video export: "<video name> - <Sound Universe>" and the video's own
        extension.
    */
    static juce::String videoExportName (const juce::File& video, const juce::String& soundUniverseName);

    /** The settings key of the chooser's remembered folder. */
    juce::String getSettingsKey() const;

    AppProperties* settings = nullptr;
    juce::String title;
    juce::String id;
    int flags = 0;
    juce::String patterns;
    juce::String rememberedFolder;
    juce::String lastChosenPath;
    juce::File defaultFolder;
    std::unique_ptr<juce::FileChooser> chooser;

private:
    void finish (const std::function<void (const juce::File&, const juce::URL&)>& callback);
};
