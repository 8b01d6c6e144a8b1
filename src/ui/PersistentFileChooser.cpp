/*
 * Runs file dialogs that remember their folder, and builds legal default names for the files to
 * save. A chooser made by create() starts without a remembered folder; launch() fills it from the
 * settings or the default and opens the dialog, and finish() takes the result, updates the folder
 * and reports to the caller. Because the dialog is asynchronous, the chooser object and its
 * FileChooser carry the state between these steps.
 */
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

constexpr size_t maxNameBytes = 255;
constexpr int maxExtensionLength = 16; // a longer end after a dot is part of the name

/** The longest start of the text that fits in maxBytes of UTF-8, cut at a character boundary. */
juce::String withinBytes (const juce::String& text, size_t maxBytes)
{
    // The character that overruns the limit is left out, because the loop breaks before counting
    // it: "aé" with a limit of 2 bytes gives "a".
    size_t bytes = 0;
    int characters = 0;

    for (auto character = text.getCharPointer(); !character.isEmpty(); ++character, ++characters)
        if ((bytes += juce::CharPointer_UTF8::getBytesRequiredFor (*character)) > maxBytes)
            break;

    return text.substring (0, characters);
}

/** The text as one file name that stays inside its folder and keeps every other character a
    name may hold: the separator becomes "_", as does a leading "~" (which the framework reads as
    a home folder), and a name too long for the file system loses the end of its stem. A name of
    dots alone, or nothing, gives the fallback. (A String ends at its first NUL.)
*/
juce::String legalName (const juce::String& text, const juce::String& fallback)
{
    // Replacing the separator first turns "../a" into the plain name ".._a", which can no longer
    // climb out of the folder.
    auto name = text.replaceCharacter ('/', '_').trim();

    if (name.startsWithChar ('~'))
        name = "_" + name.substring (1);

    if (name.removeCharacters (".").isEmpty())
        return fallback;

    // The dot must not come first, so ".hidden" is all stem. The length includes the dot, so
    // ".mdrz" counts as 5.
    const auto dot = name.lastIndexOfChar ('.');
    const auto extension = dot > 0 && name.length() - dot <= maxExtensionLength ? name.substring (dot) : juce::String();
    // An extension has at most 16 characters, thus at most 64 bytes, so the subtraction cannot
    // wrap below zero. With ".mdrz" the stem may keep 250 bytes.
    return withinBytes (name.dropLastCharacters (extension.length()), maxNameBytes - extension.getNumBytesAsUTF8()) + extension;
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

// The id becomes part of the settings key, so changing one here loses the folder remembered for
// that chooser. An unlisted value is treated as videoFile.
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
    // The stem alone may already fill 255 bytes, so the joined name goes through legalName again,
    // which shortens the stem and keeps the extension.
    return legalName (videoStem (video) + ".mdrz", {});
}

juce::String PersistentFileChooser::audioExportName (const juce::File& video, const juce::String& soundUniverseName)
{
    // The Sound Universe name is made legal by itself first, so an empty one gives "clip -
    // Untitled.wav". If the whole is too long, the end of that name is cut first.
    return legalName (videoStem (video) + " - " + legalName (soundUniverseName, "Untitled") + ".wav", {});
}

juce::String PersistentFileChooser::videoExportName (const juce::File& video, const juce::String& soundUniverseName)
{
    // getFileExtension() includes the dot, so "clip.mov" with "Rain" gives "clip - Rain.mov".
    return legalName (videoStem (video) + " - " + legalName (soundUniverseName, "Untitled") + video.getFileExtension(), {});
}

juce::String PersistentFileChooser::getSettingsKey() const
{
    return "fileChooser_" + id;
}

void PersistentFileChooser::launch (std::function<void (const juce::File&, const juce::URL&)> callback, juce::String defaultName)
{
    // The settings are read only while no folder is known; later launches use the one kept in
    // memory.
    if (rememberedFolder.isEmpty())
    {
        const auto stored = settings != nullptr ? settings->properties->getValue (getSettingsKey(), {}) : juce::String();
        rememberedFolder = stored.isNotEmpty() ? stored : defaultFolder.getFullPathName();
    }

    const juce::File folder (rememberedFolder);
    // getChildFile() would resolve an absolute path or ".." to a place outside the folder, so the
    // name is made legal first. An empty or dots-only name opens the folder itself.
    const auto name = legalName (defaultName, {});
    const auto start = name.isEmpty() ? folder : folder.getChildFile (name);

    chooser = std::make_unique<juce::FileChooser> (title, start, patterns, true, false, nullptr);
    // The focus holder is captured while the lambda is built, before the dialog can take the
    // focus. The lambda holds a bare this, which is why the chooser must outlive its panel. Focus
    // goes back before finish(), so it is not pulled away from anything the callback opens.
    chooser->launchAsync (flags, [this, callback = std::move (callback), focusReturn = KeyboardFocusReturn()] (const juce::FileChooser&)
        {
            focusReturn.giveBack();
            finish (callback); });
}

void PersistentFileChooser::finish (const std::function<void (const juce::File&, const juce::URL&)>& callback)
{
    const auto result = chooser->getResult();
    // Cancelling gives an empty path. Opening needs an existing file, while saving also accepts a
    // name that does not exist yet.
    const bool accepted = result.getFullPathName().isNotEmpty() && (result.exists() || (flags & Flags::saveMode) != 0);

    // A refused result leaves the remembered folder and the last chosen path as they were.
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
        // Written out at once, so the folder does not depend on a later save.
        settings->properties->saveIfNeeded();
    }

    // Comes last, so the callback already finds the new path and folder in the fields.
    if (callback)
        callback (result, chooser->getURLResult());
}
