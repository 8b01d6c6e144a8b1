#include "ui/PersistentFileChooser.h"

#include "services/AppProperties.h"
#include "ui/KeyboardFocusReturn.h"
#include "ui/VideoFormats.h"

namespace
{
using Flags = juce::FileBrowserComponent::FileChooserFlags;

// Saving asks before it replaces a file; every chooser lists and selects files.
constexpr int openFiles = Flags::openMode | Flags::canSelectFiles;
constexpr int saveFiles = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;

/** The text as a name that stays inside its folder: no separators or other illegal characters,
    and not only dots. The fallback stands in for what is left empty.
*/
juce::String legalName (const juce::String& text, const juce::String& fallback)
{
    const auto legal = juce::File::createLegalFileName (text).trim();
    return legal.removeCharacters (".").isEmpty() ? fallback : legal;
}

juce::String videoStem (const juce::File& video)
{
    return legalName (video.getFileNameWithoutExtension(), "Untitled");
}

juce::File desktopOrHome()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

struct ChooserRow
{
    const char* id;
    const char* title;
    juce::String patterns;
    int flags;
};

ChooserRow rowFor (PersistentFileChooser::Kind kind)
{
    using Kind = PersistentFileChooser::Kind;

    switch (kind)
    {
        case Kind::saveFile:
            return { "saveFile", "Save Melodrift file...", "*.mdrz", saveFiles };
        case Kind::openProject:
            return { "openProject", "Open Melodrift file...", "*.mdrz, *.mdz", openFiles };
        case Kind::missingVideo:
            return { "missingVideo", "Open video file...", VideoFormats::getFileChooserWildcard(), openFiles };
        case Kind::exportAudio:
            return { "exportAudio", "Export audio", "*.wav", saveFiles };
        case Kind::exportVideo:
            return { "exportVideo", "Export video", VideoFormats::getFileChooserWildcard(), saveFiles };
        case Kind::videoFile:
        default:
            return { "videoFile", "Ouvrir un fichier", VideoFormats::getFileChooserWildcard(), openFiles };
    }
}
} // namespace

std::unique_ptr<PersistentFileChooser> PersistentFileChooser::create (Kind kind, AppProperties* settingsStore)
{
    const auto row = rowFor (kind);
    auto chooser = std::make_unique<PersistentFileChooser>();
    chooser->settings = settingsStore;
    chooser->title = row.title;
    chooser->id = row.id;
    chooser->flags = row.flags;
    chooser->patterns = row.patterns;
    chooser->defaultFolder = desktopOrHome();
    return chooser;
}

juce::String PersistentFileChooser::projectFileName (const juce::File& video)
{
    return videoStem (video) + ".mdrz";
}

juce::String PersistentFileChooser::audioExportName (const juce::File& video, const juce::String& soundUniverseName)
{
    return videoStem (video) + " - " + legalName (soundUniverseName, "Untitled") + ".wav";
}

juce::String PersistentFileChooser::videoExportName (const juce::File& video, const juce::String& soundUniverseName)
{
    return videoStem (video) + " - " + legalName (soundUniverseName, "Untitled") + legalName (video.getFileExtension(), {});
}

juce::String PersistentFileChooser::getSettingsKey() const
{
    return "fileChooser_" + id;
}

void PersistentFileChooser::launch (std::function<void (const juce::File&, const juce::URL&)> callback, juce::String defaultName)
{
    if (rememberedFolder.isEmpty())
    {
        const auto stored = settings != nullptr ? settings->properties->getValue (getSettingsKey(), {}) : juce::String();
        rememberedFolder = stored.isNotEmpty() ? stored : defaultFolder.getFullPathName();
    }

    const juce::File folder (rememberedFolder);
    const auto name = legalName (defaultName, {});
    const auto start = name.isEmpty() ? folder : folder.getChildFile (name);

    chooser = std::make_unique<juce::FileChooser> (title, start, patterns, true, false, nullptr);
    chooser->launchAsync (flags, [this, callback = std::move (callback), focusReturn = KeyboardFocusReturn()] (const juce::FileChooser&)
        {
            focusReturn.giveBack();
            finish (callback); });
}

void PersistentFileChooser::finish (const std::function<void (const juce::File&, const juce::URL&)>& callback)
{
    const auto result = chooser->getResult();
    const bool accepted = result.getFullPathName().isNotEmpty() && (result.exists() || (flags & Flags::saveMode) != 0);

    if (!accepted)
    {
        if (callback)
            callback ({}, {});

        return;
    }

    lastChosenPath = result.getFullPathName();
    rememberedFolder = result.getParentDirectory().getFullPathName();

    if (settings != nullptr)
    {
        settings->properties->setValue (getSettingsKey(), juce::var (rememberedFolder));
        settings->properties->saveIfNeeded();
    }

    if (callback)
        callback (result, chooser->getURLResult());
}
