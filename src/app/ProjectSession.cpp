#include "app/ProjectSession.h"

#include "app/MenuBar.h"
#include "engine/Package.h"
#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"
#include "services/AppProperties.h"
#include "tables/JsonNesting.h"
#include "ui/AlertPopUp.h"

#include <filesystem>
#include <optional>

namespace
{
using Context = SaveQuitPopUp::UnsavedChangeContext;

/** The local file the URL names, when it is a regular file: a folder, a pipe or a device is
    not something to read a project or play a video from. */
std::optional<juce::File> regularFile (const juce::URL& url)
{
    if (url.isEmpty() || !url.isLocalFile())
        return std::nullopt;

    const auto file = url.getLocalFile();
    std::error_code error;

    if (!std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return std::nullopt;

    return file;
}

/** Only a readable local regular file is played: any other address (another scheme, a folder,
    a pipe, a file this user may not read) counts as a missing video and is never opened. */
bool isPlayable (const juce::URL& video)
{
    const auto file = regularFile (video);
    return file && file->hasReadAccess();
}

std::optional<std::string> readText (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (!file.loadFileAsData (bytes))
        return std::nullopt;

    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

juce::String fileNameOf (const juce::URL& url)
{
    return url.isLocalFile() ? url.getLocalFile().getFileName() : juce::String();
}

juce::String saveFailureMessage (const juce::Result& result, const juce::String& fileName)
{
    const juce::String notSaved ("\nYour changes are not saved yet.");

    if (result.getErrorMessage() == ProjectFile::tooLargeToSave)
        return "Melodrift couldn't write " + fileName + ": the project is too large to save (over "
               + juce::String (ProjectFile::maxFileSize >> 20) + " MB)." + notSaved;

    return "Melodrift couldn't write " + fileName + "." + notSaved;
}
} // namespace

ProjectSession::ProjectSession (ProjectDataController& controllerToUse, AppProperties& properties, MenuBar& menuBarToUse, ProjectSessionHost& hostToUse)
    : controller (controllerToUse)
    , appProperties (properties)
    , menuBar (menuBarToUse)
    , host (hostToUse)
{
}

//==============================================================================
bool ProjectSession::saveProjectFile (const juce::URL& url)
{
    auto result = juce::Result::fail ("The address does not name a local file");

    if (url.isLocalFile())
    {
        const auto file = url.getLocalFile();
        result = file.getParentDirectory().createDirectory();

        if (result.wasOk())
            result = controller.saveProject (file);
    }

    if (result.failed())
    {
        showMessage ("Couldn't save the file!", saveFailureMessage (result, fileNameOf (url)));
        return false;
    }

    appProperties.addRecentProject (url);
    return true;
}

void ProjectSession::askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent)
{
    // The chooser proposes the video's name: without a video there is nothing to save yet.
    const auto& video = controller.projectData.videoUrl;

    if (video.isEmpty())
    {
        if (callback)
            callback (false);

        return;
    }

    const auto videoFile = video.isLocalFile() ? video.getLocalFile() : juce::File();
    chooseSaveLocation (PersistentFileChooser::projectFileName (videoFile), std::move (callback), makeCurrent);
}

void ProjectSession::chooseSaveLocation (const juce::String& defaultName, std::function<void (bool)> callback, bool makeCurrent)
{
    host.chooseFile (PersistentFileChooser::Kind::saveFile, defaultName, [this, callback = std::move (callback), makeCurrent] (const juce::File& chosen)
        { saveToChosenFile (chosen, callback, makeCurrent); });
}

void ProjectSession::saveToChosenFile (const juce::File& chosen, const std::function<void (bool)>& callback, bool makeCurrent)
{
    if (chosen == juce::File())
    {
        if (callback)
            callback (false);

        return;
    }

    auto file = chosen;

    if (!file.hasFileExtension (projectExtension))
    {
        file = file.getSiblingFile (file.getFileName() + projectExtension);

        // The chooser asked about replacing the name as typed, not this one: it asks again.
        if (file.exists())
        {
            chooseSaveLocation (file.getFileName(), callback, makeCurrent);
            return;
        }
    }

    const juce::URL url (file);
    const auto saved = saveProjectFile (url);

    if (saved && makeCurrent)
        menuBar.currentProjectUrl = url;

    if (callback)
        callback (saved);
}

//==============================================================================
void ProjectSession::loadProjectFile (const juce::URL& file)
{
    // The latest project asked for wins; the window comes forward to show what is asked.
    waitingProject = file;
    host.bringToFront();
    openWaitingProjectWhenFree();
}

void ProjectSession::openWaitingProjectWhenFree()
{
    // The check says when it ends; the window's dialogs, choosers and menus (the session's own
    // among them) are looked at again until none is left.
    stopTimer();

    if (!waitingProject || checking)
        return;

    host.closePagePopUp();

    if (host.isAskingUser())
    {
        startTimer (askingPollMs);
        return;
    }

    const auto file = *std::exchange (waitingProject, std::nullopt);
    askForUnsavedData ([this, file] (bool mayGoOn)
        {
            if (mayGoOn)
                loadProject (file); },
        Context::OpeningProject);
}

void ProjectSession::timerCallback()
{
    openWaitingProjectWhenFree();
}

void ProjectSession::openInsteadOfQuitting (const juce::URL& file)
{
    replaceProjectWith (file);
}

void ProjectSession::replaceProjectWith (const juce::URL& file)
{
    host.closePagePopUp();
    loadProject (file);
}

void ProjectSession::loadProject (const juce::URL& url)
{
    const auto file = regularFile (url);

    if (!file || file->getSize() > ProjectFile::maxFileSize)
    {
        showLoadFailure();
        return;
    }

    // A file that cannot be read, or whose text is not JSON at all, is left without a word.
    auto text = readText (*file);

    if (!text || !nlohmann::json::accept (*text))
        return;

    ProjectFile::Contents contents;

    if (ProjectFile::parse (*text, *controller.assetManager, contents).failed())
    {
        showLoadFailure();
        return;
    }

    if (const auto& video = contents.projectData.videoUrl; !isPlayable (video))
    {
        offerVideoSearch (url, video, std::make_shared<const std::string> (std::move (*text)));
        return;
    }

    applyProject (url, std::move (contents));
}

void ProjectSession::applyProject (const juce::URL& file, ProjectFile::Contents&& contents)
{
    menuBar.currentProjectUrl = file;
    host.stopPlayback();
    controller.adoptProject (std::move (contents));
    appProperties.addRecentProject (file);
    host.showLoadedProject();
}

void ProjectSession::offerVideoSearch (const juce::URL& file, const juce::URL& video, std::shared_ptr<const std::string> text)
{
    // Two buttons answering as the first two of three would, without a blank third one.
    auto question = std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::OkCancelBox, "Missing video file.", "We couldn't find the video : " + fileNameOf (video), "Retrieve video", "Cancel", juce::String());

    host.presentPopUp (std::move (question), messageWidth, messageHeight, [this, file, text] (int answer)
        {
            if (answer != 1)
                return;

            host.chooseFile (PersistentFileChooser::Kind::missingVideo, {}, [this, file, text] (const juce::File& chosen)
                {
                    if (chosen != juce::File())
                        relocateVideo (file, chosen, *text); }); });
}

void ProjectSession::relocateVideo (const juce::URL& file, const juce::File& video, const std::string& text)
{
    // Only the video's address changes: everything else is written back as it was read, also
    // what this library cannot resolve. A failed write shows the question again on reopening.
    auto document = JsonNesting::parse (text, ProjectFile::maxNesting);
    document["videoUrl"] = juce::URL (video).toString (false).toStdString();

    ProjectFile::save (file.getLocalFile(), document);

    loadProject (file);
}

//==============================================================================
void ProjectSession::askForUnsavedData (std::function<void (bool)> callback, SaveQuitPopUp::UnsavedChangeContext context)
{
    check (std::move (callback), context, false);
}

void ProjectSession::check (std::function<void (bool)> callback, SaveQuitPopUp::UnsavedChangeContext context, bool answerLater)
{
    // One check at a time: a second would answer twice for one project.
    if (checking)
        return;

    checking = true;
    auto end = [this, callback = std::move (callback), answerLater] (std::optional<bool> answer)
    { endCheck (callback, answerLater, answer); };

    if (controller.history.size() <= 1 || !controller.needsSave)
    {
        end (true);
        return;
    }

    host.presentPopUp (std::make_unique<SaveQuitPopUp> (context), questionWidth, questionHeight, [this, end] (int answer)
        {
            if (answer == 2)
                end (true);
            else if (answer == 1)
                menuBar.saveProject ([end] (bool saved)
                    { end (saved ? std::optional<bool> (true) : std::nullopt); },
                    false);
            else
                end (false); });
}

void ProjectSession::endCheck (const std::function<void (bool)>& callback, bool answerLater, std::optional<bool> answer)
{
    // The quit is answered on a later turn, once the question has left the screen; a project
    // asked for until then still calls it off.
    if (!answerLater)
    {
        finishCheck (callback, answer);
        return;
    }

    juce::MessageManager::callAsync ([session = juce::WeakReference<ProjectSession> (this), callback, answer]
        {
            if (session != nullptr)
                session->finishCheck (callback, answer); });
}

void ProjectSession::finishCheck (const std::function<void (bool)>& callback, std::optional<bool> answer)
{
    checking = false;

    // With the edits saved or given up the waiting project, the latest request, goes ahead at
    // once in place of the operation, which would only have made way for it. Otherwise it is
    // asked about as any project to open.
    if (answer == true && waitingProject)
    {
        callback (false);
        replaceProjectWith (*std::exchange (waitingProject, std::nullopt));
        return;
    }

    if (answer)
        callback (*answer);

    openWaitingProjectWhenFree();
}

void ProjectSession::newProject()
{
    askForUnsavedData ([this] (bool mayGoOn)
        {
            if (mayGoOn)
                startNewProject(); },
        Context::NewProject);
}

void ProjectSession::startNewProject()
{
    menuBar.currentProjectUrl = juce::URL();
    host.stopPlayback();
    controller.clearHistory();
    controller.projectData = ProjectData();

    // An empty library keeps the Sound Universe there is; the project remembers its own.
    if (auto* first = host.getFirstPackage())
        controller.assetManager->setCurrentPackage (first);

    if (auto* current = controller.assetManager->getCurrentPackage())
        controller.projectData.packageId = current->id;

    host.showNewProject();
}

void ProjectSession::willQuit (std::function<void (bool)> callback)
{
    // Without a video or a file there is nowhere to save to.
    if (!host.isEditing() || (!host.hasVideo() && menuBar.currentProjectUrl.isEmpty()))
    {
        // A project waiting for a dialog to close calls the quit off, and opens after it.
        callback (!waitingProject.has_value());
        return;
    }

    check (std::move (callback), Context::Quitting, true);
}

//==============================================================================
void ProjectSession::showMessage (const juce::String& title, const juce::String& message)
{
    host.presentPopUp (std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, title, message, "Ok", juce::String(), juce::String()), messageWidth, messageHeight, {});
}

void ProjectSession::showLoadFailure()
{
    showMessage ("Couldn't load the file!", "The file may be corrupted or doesn't exist anymore.");
}
