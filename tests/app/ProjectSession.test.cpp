#include "app/ProjectSession.h"

#include "project/ProjectDataController.h"
#include "services/AppProperties.h"
#include "services/DirManager.h"
#include "ui/CustomLookAndFeel.h"

#include "EditedController.h"
#include "GuiTestSupport.h"
#include "RecordingMenuBar.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace GuiTestSupport;
using json = nlohmann::json;
using Context = SaveQuitPopUp::UnsavedChangeContext;
using Kind = PersistentFileChooser::Kind;

namespace
{
/** Every text a dialog shows: its labels and its buttons, in child order. */
juce::StringArray textsOf (juce::Component& component)
{
    juce::StringArray texts;

    for (auto* child : component.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            texts.add (label->getText());
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            texts.add (button->getButtonText());
    }

    return texts;
}

/** Records the dialogs and choosers the session opens, and answers them when the test says. */
class FakeHost : public ProjectSessionHost
{
public:
    struct Dialog
    {
        std::unique_ptr<PopUpBase> popUp;
        int width, height;
        std::function<void (int)> onAnswer;
        bool open = true;
    };

    struct Choice
    {
        Kind kind;
        juce::String defaultName;
        std::function<void (const juce::File&)> onChosen;
        bool open = true;
    };

    void presentPopUp (std::unique_ptr<PopUpBase> popUp, int width, int height, std::function<void (int)> onAnswer) override
    {
        dialogs.push_back ({ std::move (popUp), width, height, std::move (onAnswer) });
    }

    void chooseFile (Kind kind, const juce::String& defaultName, std::function<void (const juce::File&)> onChosen) override
    {
        choices.push_back ({ kind, defaultName, std::move (onChosen) });
    }

    bool isEditing() const override { return editing; }
    bool hasVideo() const override { return video; }
    void stopPlayback() override { calls.add ("stopPlayback"); }
    void closePagePopUp() override { calls.add ("closePagePopUp"); }
    void bringToFront() override { calls.add ("bringToFront"); }
    /** As the window: while a dialog or chooser is unanswered, or when the test says. */
    bool isAskingUser() const override
    {
        return asking || std::any_of (dialogs.begin(), dialogs.end(), [] (const Dialog& d) { return d.open; })
            || std::any_of (choices.begin(), choices.end(), [] (const Choice& c) { return c.open; });
    }
    Package* getFirstPackage() override { return firstPackage; }
    void showLoadedProject() override { calls.add ("showLoadedProject"); }
    void showNewProject() override { calls.add ("showNewProject"); }

    juce::StringArray lastDialogTexts() { return dialogs.empty() ? juce::StringArray() : textsOf (*dialogs.back().popUp); }

    /** Answers the last dialog, as its window does once. */
    void answer (int code)
    {
        ASSERT_FALSE (dialogs.empty());
        ASSERT_TRUE (std::exchange (dialogs.back().open, false)) << "answered twice";

        if (auto onAnswer = std::exchange (dialogs.back().onAnswer, nullptr))
            onAnswer (code);
    }

    /** Keeps a picture of the last dialog, at its size and in the application's look, in the gallery. */
    void keepPicture (const juce::String& name)
    {
        CustomLookAndFeel look;
        writePng (renderWith (*dialogs.back().popUp, look, dialogs.back().width, dialogs.back().height), name);
    }

    void choose (const juce::File& file)
    {
        ASSERT_FALSE (choices.empty());
        ASSERT_TRUE (std::exchange (choices.back().open, false)) << "chosen twice";
        std::exchange (choices.back().onChosen, nullptr) (file);
    }

    std::vector<Dialog> dialogs;
    std::vector<Choice> choices;
    juce::StringArray calls;
    bool editing = true;
    bool video = true;
    bool asking = false;
    Package* firstPackage = nullptr;
};

class SessionMenuBar : public RecordingMenuBar
{
public:
    using RecordingMenuBar::RecordingMenuBar;

    bool saveProjectFile (juce::URL file) override { return session->saveProjectFile (file); }
    void askForSaveLocation (std::function<void (bool)> callback, bool makeCurrent) override { session->askForSaveLocation (std::move (callback), makeCurrent); }

    ProjectSession* session = nullptr;
};

/** A session over an edited project (see EditedController) whose video is a small file in the
    test's folder. */
class ProjectSessionTest : public GuiTest
{
protected:
    ProjectSessionTest()
    {
        DirManager::getInstance().setAppDataRoot (folder.getChildFile ("data"));
        appProperties = std::make_unique<AppProperties>();
        menuBar = std::make_unique<SessionMenuBar> (appProperties.get(), &user);
        session = std::make_unique<ProjectSession> (controller, *appProperties, *menuBar, host);
        menuBar->session = session.get();

        video.replaceWithText ("a video");
        controller.projectData.videoUrl = juce::URL (video);
    }

    ~ProjectSessionTest() override
    {
        session.reset();
        menuBar.reset();
        appProperties.reset();
        DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot());
    }

    /** Everything a refused file must leave as it was. */
    std::string state()
    {
        return edited.state() + "|" + menuBar->currentProjectUrl.toString (false).toStdString() + "|" + appProperties->recentProjects.joinIntoString (",").toStdString();
    }

    /** A project of package 7 with one snapshot, whose video is the given address. */
    std::string projectText (const juce::String& videoAddress)
    {
        ProjectData document;
        document.packageId = 7;
        document.videoUrl = juce::URL (videoAddress);
        HistoryAction snapshot{ ProjectData(), 1700000000000, "Draft", juce::Colour (0xffc644a3), HistoryEvent::AddSection, true };
        snapshot.projectData.videoUrl = juce::URL ("file:///old/place/clip.mp4");
        return ProjectFile::toJson (document, { snapshot }).dump();
    }

    juce::File writeProject (const juce::String& name, const std::string& text)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (juce::String::fromUTF8 (text.data(), (int) text.size()));
        return file;
    }

    /** Edits the current project again, as after opening another one. */
    void edit()
    {
        controller.pushHistory (HistoryEvent::AddSection);
        controller.pushHistory (HistoryEvent::AddSection);
        controller.setNeedsSave (true);
    }

    /** A project of the test's folder whose video is there, so that it opens. */
    juce::URL openableProject (const juce::String& name)
    {
        return juce::URL (writeProject (name, projectText (juce::URL (video).toString (false))));
    }

    /** Waits until the session has opened the project. */
    bool opens (const juce::URL& project)
    {
        return runUntil ([&]
            { return menuBar->currentProjectUrl == project && !controller.needsSave; });
    }

    static constexpr const char* openingQuestion = "Would you like to save your changes before opening another project ?";

    std::vector<bool> answers;
    std::function<void (bool)> record = [this] (bool answer)
    { answers.push_back (answer); };

    TemporaryFolder folder;
    juce::File video = folder.getChildFile ("holiday.mp4");
    EditedController edited;
    FakePackageLookup& assets = edited.assets;
    ProjectDataController& controller = edited.controller;
    UserData user;
    FakeHost host;
    std::unique_ptr<AppProperties> appProperties;
    std::unique_ptr<SessionMenuBar> menuBar;
    std::unique_ptr<ProjectSession> session;
};
} // namespace

//==============================================================================
TEST_F (ProjectSessionTest, SavingWritesAFileThatReadsBackAndPutsItAtTheHeadOfTheRecentProjects)
{
    appProperties->addRecentProject (juce::URL ("file:///elsewhere/older.mdrz"));
    const juce::URL target (folder.getChildFile ("new folder").getChildFile ("holiday.mdrz"));

    ASSERT_TRUE (session->saveProjectFile (target));

    ProjectFile::Contents contents;
    ASSERT_TRUE (ProjectFile::load (target.getLocalFile(), assets, contents).wasOk());
    EXPECT_EQ (ProjectFile::toJson (contents.projectData, contents.snapshots), ProjectFile::toJson (controller.projectData, controller.snapshots));
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (appProperties->recentProjects, juce::StringArray (target.toString (false), "file:///elsewhere/older.mdrz"));
    EXPECT_TRUE (host.dialogs.empty());
    EXPECT_TRUE (menuBar->currentProjectUrl.isEmpty()); // writing a file does not make it the project's
}

TEST_F (ProjectSessionTest, AProjectWithThousandsOfSnapshotsAndSectionsOpensAgainOnceSaved)
{
    // Far more than a file could once hold: whatever the editing page makes must come back.
    // Sections two beats apart fill a two-hour video at 200 beats a minute.
    for (int i = 0; i < 4000; ++i)
        controller.takeSnapshot ("Snapshot " + juce::String (i), juce::Colour (0xffc644a3));

    auto& sections = controller.projectData.sections;
    for (int bar = 1; bar <= 12000; ++bar)
    {
        sections.list.push_back (std::make_unique<SectionSettings>());
        sections.list.back()->timeMarker = { ScorePartType::BuildUp, ScoreTime (bar / 2, bar % 2 * 2), bar % 2 == 0, (int64_t) bar, {} };
    }
    sections.sort();

    const auto saved = ProjectFile::toJson (controller.projectData, controller.snapshots);
    const juce::URL url (folder.getChildFile ("long.mdrz"));

    // What an earlier save of this project left when it was killed goes with this one.
    const auto leftover = folder.getChildFile (".long.tmp-1.mdrz");
    ASSERT_TRUE (leftover.replaceWithText ("{\"sect"));

    ASSERT_TRUE (session->saveProjectFile (url));
    EXPECT_FALSE (leftover.exists());

    controller.clearHistory();
    controller.projectData = ProjectData();
    session->loadProject (url);

    EXPECT_TRUE (host.dialogs.empty());
    EXPECT_EQ (host.calls, juce::StringArray ({ "stopPlayback", "showLoadedProject" }));
    EXPECT_EQ (controller.snapshots.size(), 4001u);
    EXPECT_EQ (sections.list.size(), 12004u);
    EXPECT_EQ (ProjectFile::toJson (controller.projectData, controller.snapshots), saved);
}

TEST_F (ProjectSessionTest, AFailedWriteKeepsTheOldFileTheUnsavedStateAndTheRecentProjectsAndSaysSo)
{
    const auto target = folder.getChildFile ("holiday.mdrz");
    const std::string oldText (4096, 'x');
    ASSERT_TRUE (target.replaceWithText (oldText));

    // A full disk, in a child whose files may not grow past 100 bytes. Its exit code tells
    // what it saw: 0 when the save failed and told the user, and kept everything else.
    const auto recentBefore = appProperties->recentProjects;
    const auto pid = ::fork();
    if (pid == 0)
    {
        ::alarm (20);
        std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit{ 100, 100 };
        ::setrlimit (RLIMIT_FSIZE, &limit);
        const auto saved = session->saveProjectFile (juce::URL (target));
        const auto kept = controller.needsSave && appProperties->recentProjects == recentBefore && host.dialogs.size() == 1;
        _exit (!saved && kept ? 0 : 1);
    }

    int status = 0;
    ::waitpid (pid, &status, 0);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
    EXPECT_EQ (target.loadFileAsString().toStdString(), oldText);

    // A place that cannot hold a file: a folder whose name is taken by a file.
    const auto blocked = juce::URL (folder.getChildFile ("holiday.mdrz").getChildFile ("inside.mdrz"));
    EXPECT_FALSE (session->saveProjectFile (blocked));
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (appProperties->recentProjects, recentBefore);
    ASSERT_EQ (host.dialogs.size(), 1u);
    EXPECT_EQ (host.lastDialogTexts(), juce::StringArray ({ "Couldn't save the file!", "Melodrift couldn't write inside.mdrz.\nYour changes are not saved yet.", "Ok" }));
    EXPECT_EQ (host.dialogs[0].width, 400);
    EXPECT_EQ (host.dialogs[0].height, 220);
    host.keepPicture ("save_failure");
    EXPECT_EQ (target.loadFileAsString().toStdString(), oldText);

    // A project whose file would be too large to open again is not written, and the user hears why.
    const auto longName = juce::String::repeatedString ("x", (int) ProjectFile::maxFileSize);
    controller.snapshots.push_back ({ controller.projectData, 0, longName, {}, HistoryEvent::None, true });
    EXPECT_FALSE (session->saveProjectFile (juce::URL (target)));
    controller.snapshots.pop_back();
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (appProperties->recentProjects, recentBefore);
    ASSERT_EQ (host.dialogs.size(), 2u);
    EXPECT_EQ (host.lastDialogTexts()[1], "Melodrift couldn't write holiday.mdrz: the project is too large to save (over 64 MB).\nYour changes are not saved yet.");
    host.keepPicture ("save_too_large");
    EXPECT_EQ (target.loadFileAsString().toStdString(), oldText);

    // Save As to such a place: the caller hears false and the project keeps its file.
    menuBar->currentProjectUrl = juce::URL (target);
    session->askForSaveLocation (record, true);
    host.choose (blocked.getLocalFile());
    EXPECT_EQ (answers, std::vector<bool> ({ false }));
    EXPECT_EQ (menuBar->currentProjectUrl, juce::URL (target));
    EXPECT_EQ (host.dialogs.size(), 3u);
}

TEST_F (ProjectSessionTest, SaveAsksForAFileNamedAfterTheVideoAndWritesItWithTheProjectExtension)
{
    // No file yet: the chooser proposes the video's name; a name typed without the extension gets it.
    menuBar->saveProject (record, true);
    ASSERT_EQ (host.choices.size(), 1u);
    EXPECT_EQ (host.choices[0].kind, Kind::saveFile);
    EXPECT_EQ (host.choices[0].defaultName, "holiday.mdrz");
    host.choose (folder.getChildFile ("Spot"));

    const auto spot = folder.getChildFile ("Spot.mdrz");
    EXPECT_TRUE (spot.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Spot").exists());
    EXPECT_EQ (answers, std::vector<bool> ({ true }));
    EXPECT_EQ (menuBar->currentProjectUrl, juce::URL (spot));

    // Known file: written at once, no chooser.
    spot.deleteFile();
    controller.setNeedsSave (true);
    menuBar->saveProject (record, true);
    EXPECT_EQ (host.choices.size(), 1u);
    EXPECT_TRUE (spot.existsAsFile());
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (answers, std::vector<bool> ({ true, true }));

    // Save As asks even so; the name with the extension added exists, so the chooser asks again
    // with that name, and the chooser's own question about replacing it then applies.
    session->askForSaveLocation (record, true);
    host.choose (folder.getChildFile ("Spot"));
    ASSERT_EQ (host.choices.size(), 3u);
    EXPECT_EQ (host.choices[2].defaultName, "Spot.mdrz");
    EXPECT_EQ (answers.size(), 2u);
    host.choose (juce::File());
    EXPECT_EQ (answers, std::vector<bool> ({ true, true, false }));

    // A cancelled chooser writes nothing and leaves the project's file as it was.
    session->askForSaveLocation (record, true);
    host.choose (juce::File());
    EXPECT_EQ (answers.back(), false);
    EXPECT_EQ (menuBar->currentProjectUrl, juce::URL (spot));
    EXPECT_EQ (folder.getChildFile ("Spot.mdrz").getSize(), spot.getSize());
}

TEST_F (ProjectSessionTest, ASaveThatMayNotMakeItsFileCurrentAndAProjectWithoutVideo)
{
    // Saving from the question: the chosen file is written but does not become the project's.
    menuBar->saveProject (record, false);
    host.choose (folder.getChildFile ("aside.mdrz"));
    EXPECT_TRUE (folder.getChildFile ("aside.mdrz").existsAsFile());
    EXPECT_TRUE (menuBar->currentProjectUrl.isEmpty());
    EXPECT_EQ (answers, std::vector<bool> ({ true }));

    // Neither a file nor a video: nothing opens and nothing is written.
    controller.projectData.videoUrl = juce::URL();
    menuBar->saveProject (record, true);
    session->askForSaveLocation (record, true);
    EXPECT_EQ (host.choices.size(), 1u);
    EXPECT_EQ (answers, std::vector<bool> ({ true, false, false }));
    EXPECT_TRUE (host.dialogs.empty());
}

//==============================================================================
TEST_F (ProjectSessionTest, OpeningAProjectMakesItCurrentWithItsSnapshotsPackageAndFile)
{
    for (const auto* name : { "spot.mdrz", "older.mdz" })
    {
        SCOPED_TRACE (name);
        const juce::URL url (writeProject (name, projectText (juce::URL (video).toString (false))));
        host.calls.clear();
        controller.setNeedsSave (true);

        session->loadProject (url);

        EXPECT_TRUE (host.dialogs.empty());
        EXPECT_EQ (host.calls, juce::StringArray ({ "stopPlayback", "showLoadedProject" }));
        EXPECT_EQ (menuBar->currentProjectUrl, url);
        EXPECT_EQ (appProperties->recentProjects[0], url.toString (false));
        EXPECT_TRUE (controller.history.empty());
        EXPECT_FALSE (controller.needsSave);
        ASSERT_EQ (controller.snapshots.size(), 1u);
        EXPECT_EQ (controller.snapshots[0].name, "Draft");
        EXPECT_EQ (controller.projectData.packageId, 7);
        EXPECT_EQ (assets.current, assets.alpha());
        EXPECT_EQ (controller.projectData.videoUrl, juce::URL (video));
    }

    // Saving then writes back to the opened file without asking.
    menuBar->saveProject (record, true);
    EXPECT_TRUE (host.choices.empty());
    EXPECT_EQ (answers, std::vector<bool> ({ true }));
}

TEST_F (ProjectSessionTest, AFileThatIsNoProjectChangesNothingAndIsReportedUnlessItIsNoJsonAtAll)
{
    const auto valid = projectText (juce::URL (video).toString (false));
    const auto editedText = [&valid] (const std::function<void (json&)>& edit)
    {
        auto document = json::parse (valid);
        edit (document);
        return document.dump();
    };

    struct Case
    {
        const char* what;
        std::function<juce::URL()> make;
        bool reported;
    };

    const auto withText = [this] (std::string text)
    { return [this, text]
      { return juce::URL (writeProject ("bad.mdrz", text)); }; };

    const Case cases[] = {
        { "missing", [this]
            { return juce::URL (folder.getChildFile ("missing.mdrz")); },
            true },
        { "a folder", [this]
            { return juce::URL (folder.getChildFile ("data")); },
            true },
        { "a pipe", [this]
            {
                const auto fifo = folder.getChildFile ("pipe.mdrz");
                ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
                return juce::URL (fifo); },
            true },
        { "a web address", []
            { return juce::URL ("https://example.com/spot.mdrz"); },
            true },
        { "larger than any project", [this]
            {
                const auto big = writeProject ("big.mdrz", "{}");
                std::filesystem::resize_file (big.getFullPathName().toStdString(), (std::uintmax_t) ProjectFile::maxFileSize + 1);
                return juce::URL (big); },
            true },
        { "empty", withText (""), false },
        { "not JSON", withText ("Melodrift"), false },
        { "truncated", withText (valid.substr (0, valid.size() / 2)), false },
        { "a list", withText ("[]"), true },
        { "a video address that is a number", withText (editedText ([] (json& d)
                                                  { d["videoUrl"] = 3; })),
            true },
        { "snapshots that are an object", withText (editedText ([] (json& d)
                                              { d["snapshots"] = json::object(); })),
            true },
        { "a snapshot without its time", withText (editedText ([] (json& d)
                                             { d["snapshots"][0].erase ("timestamp"); })),
            true },
        { "a snapshot colour that is a number", withText (editedText ([] (json& d)
                                                    { d["snapshots"][0]["color"] = 5; })),
            true },
        { "sections that are a string", withText (editedText ([] (json& d)
                                            { d["sections"] = "none"; })),
            true },
        { "nested too deeply", withText (std::string (100, '[') + std::string (100, ']')), true },
    };

    menuBar->currentProjectUrl = juce::URL (folder.getChildFile ("current.mdrz"));
    appProperties->addRecentProject (menuBar->currentProjectUrl);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = state();
        host.dialogs.clear();

        session->loadProject (c.make());

        EXPECT_EQ (state(), before);
        EXPECT_TRUE (host.calls.isEmpty());
        EXPECT_TRUE (host.choices.empty());

        if (c.reported)
        {
            ASSERT_EQ (host.dialogs.size(), 1u);
            EXPECT_EQ (host.lastDialogTexts(), juce::StringArray ({ "Couldn't load the file!", "The file may be corrupted or doesn't exist anymore.", "Ok" }));
            EXPECT_FALSE (host.dialogs[0].onAnswer);
            host.keepPicture ("load_failure");
            host.answer (1);
            EXPECT_EQ (state(), before);
        }
        else
        {
            EXPECT_TRUE (host.dialogs.empty());
        }
    }
}

TEST_F (ProjectSessionTest, AMissingVideoIsLookedForAndItsNewPlaceWrittenIntoTheFileBeforeOpening)
{
    // Besides the video, the file holds what this program does not read: a member of its own
    // and an event of a Sound Universe the library lacks. Both stay in the rewritten file.
    AudioFile orphan ("orphan.wav");
    orphan.id = 4242;
    ProjectData lost;
    lost.score.events.push_back ({ {}, ScoreTime (1, 0), &orphan, {}, 0.0f });

    auto document = json::parse (projectText ("file:///gone/clip.mp4"));
    document["comment"] = "kept";
    document["score"]["events"] = lost.serialize()["score"]["events"];
    const juce::URL url (writeProject ("moved.mdrz", document.dump()));
    const auto before = state();

    session->loadProject (url);
    ASSERT_EQ (host.dialogs.size(), 1u);
    EXPECT_EQ (host.lastDialogTexts(), juce::StringArray ({ "Missing video file.", "We couldn't find the video : clip.mp4", "Retrieve video", "Cancel" }));
    EXPECT_EQ (host.dialogs[0].width, 400);
    EXPECT_EQ (host.dialogs[0].height, 220);
    EXPECT_EQ (state(), before);
    host.keepPicture ("missing_video");

    // Cancel, or no file chosen: nothing happens.
    host.answer (0);
    EXPECT_TRUE (host.choices.empty());
    session->loadProject (url);
    host.answer (1);
    ASSERT_EQ (host.choices.size(), 1u);
    EXPECT_EQ (host.choices[0].kind, Kind::missingVideo);
    EXPECT_EQ (host.choices[0].defaultName, juce::String());
    host.choose (juce::File());
    EXPECT_EQ (state(), before);
    EXPECT_EQ (host.dialogs.size(), 2u);

    // The video found: the file holds its new place at once, and the project opens.
    session->loadProject (url);
    host.answer (1);
    host.choose (video);

    auto rewritten = json::parse (url.getLocalFile().loadFileAsString().toStdString());
    EXPECT_EQ (rewritten["videoUrl"], juce::URL (video).toString (false).toStdString());
    EXPECT_EQ (rewritten["snapshots"][0]["projectData"]["videoUrl"], "file:///old/place/clip.mp4");
    rewritten["videoUrl"] = document["videoUrl"];
    EXPECT_EQ (rewritten, document);

    EXPECT_EQ (host.dialogs.size(), 3u);
    EXPECT_EQ (host.calls, juce::StringArray ({ "stopPlayback", "showLoadedProject" }));
    EXPECT_EQ (menuBar->currentProjectUrl, url);
    EXPECT_EQ (controller.projectData.videoUrl, juce::URL (video));
}

TEST_F (ProjectSessionTest, AVideoAddressThatNamesNoReadableRegularFileCountsAsMissingAndIsNeverOpened)
{
    const auto pipe = folder.getChildFile ("pipe.mp4");
    ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600);

    // A server of the test's own, to which nothing may connect.
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
    const auto web = "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/clip.mp4";

    const std::pair<juce::String, juce::String> cases[] = {
        { "", "We couldn't find the video : " },
        { juce::URL (folder.getChildFile ("gone.mp4")).toString (false), "We couldn't find the video : gone.mp4" },
        { juce::URL (folder.getChildFile ("data")).toString (false), "We couldn't find the video : data" },
        { juce::URL (pipe).toString (false), "We couldn't find the video : pipe.mp4" },
        { web, "We couldn't find the video : " },
        { "ftp://example.com/clip.mp4", "We couldn't find the video : " },
        { "holiday.mp4", "We couldn't find the video : " },
    };

    for (const auto& [address, message] : cases)
    {
        SCOPED_TRACE (address);
        const juce::URL url (writeProject ("project.mdrz", projectText (address)));
        host.calls.clear();

        session->loadProject (url);
        EXPECT_EQ (host.lastDialogTexts()[1], message);
        EXPECT_TRUE (host.calls.isEmpty());

        // The search is offered, and with the video found the whole project opens.
        host.answer (1);
        host.choose (video);
        EXPECT_EQ (host.calls, juce::StringArray ({ "stopPlayback", "showLoadedProject" }));
        EXPECT_EQ (menuBar->currentProjectUrl, url);
        EXPECT_EQ (controller.projectData.videoUrl, juce::URL (video));
        EXPECT_EQ (controller.snapshots.size(), 1u);
    }

    EXPECT_EQ (listener.waitUntilReady (true, 0), 0) << "the web address was opened";

    // A file this user may not read, tried as another user (the superuser reads everything).
    const auto locked = folder.getChildFile ("locked.mp4");
    ASSERT_TRUE (locked.replaceWithText ("a video"));
    ::chmod (locked.getFullPathName().toRawUTF8(), 0);
    ::chmod (folder.getFolder().getFullPathName().toRawUTF8(), 0755);
    const juce::URL lockedProject (writeProject ("locked.mdrz", projectText (juce::URL (locked).toString (false))));
    host.calls.clear();

    const auto pid = ::fork();
    if (pid == 0)
    {
        ::alarm (20);
        if (::getuid() == 0 && ::setresuid (65534, 65534, 65534) != 0)
            _exit (2);

        session->loadProject (lockedProject);
        const auto asked = host.lastDialogTexts()[1] == "We couldn't find the video : locked.mp4" && host.calls.isEmpty();
        _exit (asked ? 0 : 1);
    }

    int status = 0;
    ::waitpid (pid, &status, 0);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0);
}

//==============================================================================
TEST_F (ProjectSessionTest, TheQuestionIsAskedOnlyWhenEditsWouldBeLostWithTheTextsOfItsContext)
{
    // Nothing to lose: one history entry, or saved edits.
    ProjectDataController fresh (assets);
    fresh.pushHistory (HistoryEvent::NewProject);
    fresh.setNeedsSave (true);
    ProjectSession freshSession (fresh, *appProperties, *menuBar, host);
    freshSession.askForUnsavedData (record, Context::Quitting);
    controller.setNeedsSave (false);
    session->askForUnsavedData (record, Context::Quitting);
    EXPECT_EQ (answers, std::vector<bool> ({ true, true }));
    EXPECT_TRUE (host.dialogs.empty());

    const std::tuple<Context, const char*, const char*, const char*> contexts[] = {
        { Context::Quitting, "Would you like to save your changes before leaving ?", "Save and quit", "Quit without saving" },
        { Context::NewProject, "Would you like to save your changes before starting a new project ?", "Save", "Continue without saving" },
        { Context::OpeningProject, "Would you like to save your changes before opening another project ?", "Save", "Continue without saving" },
    };

    controller.setNeedsSave (true);

    for (const auto& [context, question, save, discard] : contexts)
    {
        SCOPED_TRACE (question);
        session->askForUnsavedData (record, context);
        const auto texts = host.lastDialogTexts();
        EXPECT_TRUE (texts.contains ("Unsaved changes"));
        EXPECT_TRUE (texts.contains (question));
        EXPECT_TRUE (texts.contains (save));
        EXPECT_TRUE (texts.contains (discard));
        EXPECT_TRUE (texts.contains ("Cancel"));
        EXPECT_EQ (host.dialogs.back().width, 420);
        EXPECT_EQ (host.dialogs.back().height, 254);

        // A request while the question is on screen is dropped.
        session->askForUnsavedData (record, context);
        EXPECT_EQ (host.dialogs.size(), (size_t) context + 1);
        host.answer (0);
    }

    EXPECT_EQ (answers, std::vector<bool> ({ true, true, false, false, false }));
}

TEST_F (ProjectSessionTest, EachAnswerOfTheQuestionLetsTheOperationGoOnOnlyWhenNothingIsLost)
{
    controller.setNeedsSave (true);
    const auto ask = [this]
    {
        answers.clear();
        session->askForUnsavedData (record, Context::NewProject);
    };

    ask();
    host.answer (2); // without saving
    EXPECT_EQ (answers, std::vector<bool> ({ true }));
    EXPECT_TRUE (controller.needsSave);

    // Save without a file: the chooser; cancelled, nobody hears anything; chosen, the operation
    // goes on and the file does not become the project's.
    ask();
    host.answer (1);
    host.choose (juce::File());
    EXPECT_TRUE (answers.empty());
    ask();
    host.answer (1);
    host.choose (folder.getChildFile ("kept.mdrz"));
    EXPECT_EQ (answers, std::vector<bool> ({ true }));
    EXPECT_TRUE (folder.getChildFile ("kept.mdrz").existsAsFile());
    EXPECT_TRUE (menuBar->currentProjectUrl.isEmpty());

    // Save with a file that cannot be written: the failure is shown and nobody hears anything.
    controller.setNeedsSave (true);
    menuBar->currentProjectUrl = juce::URL (folder.getChildFile ("kept.mdrz").getChildFile ("inside.mdrz"));
    ask();
    host.answer (1);
    EXPECT_TRUE (answers.empty());
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (host.lastDialogTexts()[0], "Couldn't save the file!");

    // Save with a file: written without a chooser, then the operation goes on.
    const auto choicesBefore = host.choices.size();
    menuBar->currentProjectUrl = juce::URL (folder.getChildFile ("current.mdrz"));
    ask();
    host.answer (1);
    EXPECT_EQ (answers, std::vector<bool> ({ true }));
    EXPECT_TRUE (folder.getChildFile ("current.mdrz").existsAsFile());
    EXPECT_EQ (host.choices.size(), choicesBefore);

    // Save with neither file nor video: nothing opens, nobody hears anything.
    controller.setNeedsSave (true);
    menuBar->currentProjectUrl = juce::URL();
    controller.projectData.videoUrl = juce::URL();
    ask();
    host.answer (1);
    EXPECT_TRUE (answers.empty());
    EXPECT_EQ (host.choices.size(), choicesBefore);
}

TEST_F (ProjectSessionTest, ANewProjectStartsFromTheFirstSoundUniverseWithoutFileHistoryOrSnapshots)
{
    menuBar->currentProjectUrl = juce::URL (folder.getChildFile ("current.mdrz"));
    controller.setNeedsSave (true);
    host.firstPackage = assets.alpha();

    session->newProject();
    host.answer (0); // cancelled: nothing changes
    EXPECT_EQ (controller.history.size(), 2u);
    EXPECT_TRUE (host.calls.isEmpty());

    session->newProject();
    host.answer (2);

    EXPECT_EQ (host.calls, juce::StringArray ({ "stopPlayback", "showNewProject" }));
    EXPECT_TRUE (menuBar->currentProjectUrl.isEmpty());
    EXPECT_TRUE (controller.history.empty());
    EXPECT_TRUE (controller.snapshots.empty());
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (assets.current, assets.alpha());
    EXPECT_EQ (controller.projectData.packageId, 7); // so that its file names its Sound Universe
    EXPECT_TRUE (controller.projectData.videoUrl.isEmpty());
    EXPECT_EQ (controller.projectData.sections.list.size(), 5u);

    // An empty library keeps the Sound Universe there is.
    host.firstPackage = nullptr;
    session->newProject();
    EXPECT_EQ (assets.current, assets.alpha());
}

TEST_F (ProjectSessionTest, QuittingAsksOnlyWhereEditsCanBeSavedAndAnswersOnALaterTurn)
{
    struct Case
    {
        bool editing, video, file, asks;
    };

    const Case cases[] = {
        { false, true, true, false },
        { true, false, false, false },
        { true, false, true, true },
        { true, true, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.editing ? "editing" : "start page") + (c.video ? ", video" : "") + (c.file ? ", file" : ""));
        host.editing = c.editing;
        host.video = c.video;
        menuBar->currentProjectUrl = c.file ? juce::URL (folder.getChildFile ("current.mdrz")) : juce::URL();
        controller.setNeedsSave (true);
        host.dialogs.clear();
        answers.clear();

        session->willQuit (record);

        if (!c.asks)
        {
            EXPECT_TRUE (host.dialogs.empty());
            EXPECT_EQ (answers, std::vector<bool> ({ true }));
            continue;
        }

        ASSERT_EQ (host.dialogs.size(), 1u);
        EXPECT_TRUE (host.lastDialogTexts().contains ("Quit without saving"));
        host.answer (2);
        EXPECT_TRUE (answers.empty());
        EXPECT_TRUE (runUntil ([this]
            { return !answers.empty(); }));
        EXPECT_EQ (answers, std::vector<bool> ({ true }));
    }
}

//==============================================================================
TEST_F (ProjectSessionTest, AProjectHandedOverDuringTheQuitOrNewProjectQuestionOpensWhateverTheAnswer)
{
    struct Case
    {
        const char* what;
        bool quitting;
        int answer;
        bool asksAgain;
    };

    // Saved or given up, the edits make way for the project at once; a cancel asks about them
    // again, as any project to open does.
    const Case cases[] = {
        { "quit, cancelled", true, 0, true },
        { "quit without saving", true, 2, false },
        { "save and quit", true, 1, false },
        { "new project, cancelled", false, 0, true },
        { "new project without saving", false, 2, false },
    };

    const auto current = folder.getChildFile ("current.mdrz");
    const auto handedOver = openableProject ("handed over.mdrz");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        edit();
        current.deleteFile();
        menuBar->currentProjectUrl = juce::URL (current);
        host.dialogs.clear();
        host.calls.clear();
        answers.clear();

        if (c.quitting)
            session->willQuit (record);
        else
            session->newProject();

        session->loadProjectFile (handedOver);
        ASSERT_EQ (host.dialogs.size(), 1u) << "the first question alone";
        EXPECT_EQ (host.calls, juce::StringArray ({ "bringToFront" })) << "shown, nothing else yet";
        host.answer (c.answer);

        if (c.asksAgain)
        {
            ASSERT_TRUE (runUntil ([this]
                { return host.dialogs.size() == 2; }));
            EXPECT_TRUE (host.lastDialogTexts().contains (openingQuestion));
            host.answer (2);
        }

        ASSERT_TRUE (opens (handedOver));
        flushMessages();
        EXPECT_EQ (host.dialogs.size(), c.asksAgain ? 2u : 1u);
        EXPECT_EQ (answers, c.quitting ? std::vector<bool> ({ false }) : std::vector<bool>()) << "the program goes on";
        EXPECT_FALSE (host.calls.contains ("showNewProject"));
        EXPECT_EQ (current.existsAsFile(), c.answer == 1);
    }
}

TEST_F (ProjectSessionTest, OfTwoProjectsHandedOverDuringOneQuestionTheSecondOpens)
{
    const auto first = openableProject ("first.mdrz");
    const auto second = openableProject ("second.mdrz");

    // During the quit question, and during the question the first hand-over asks.
    const std::function<void()> questions[] = {
        [this]
        { session->willQuit (record); },
        [this, &first]
        { session->loadProjectFile (first); },
    };

    for (const auto& ask : questions)
    {
        edit();
        host.dialogs.clear();
        answers.clear();
        ask();
        session->loadProjectFile (first);
        session->loadProjectFile (second);
        ASSERT_EQ (host.dialogs.size(), 1u);
        host.answer (2);

        ASSERT_TRUE (opens (second));
        flushMessages();
        EXPECT_EQ (menuBar->currentProjectUrl, second) << "the first never opened over it";
        EXPECT_EQ (appProperties->recentProjects.indexOf (first.toString (false)), -1);
        EXPECT_EQ (host.dialogs.size(), 1u);
        EXPECT_TRUE (answers.empty() || answers == std::vector<bool> ({ false }));
        appProperties->recentProjects.clear();
    }
}

TEST_F (ProjectSessionTest, AProjectAskedForWhileADialogOfTheSessionIsOpenWaitsForItToClose)
{
    int handOvers = 0;
    const auto waitsThenOpens = [&] (const std::function<void()>& close)
    {
        const auto handedOver = openableProject ("handed over " + juce::String (++handOvers) + ".mdrz");
        session->loadProjectFile (handedOver);
        flushMessages();
        EXPECT_NE (menuBar->currentProjectUrl, handedOver) << "opened over the dialog";
        close();
        EXPECT_TRUE (opens (handedOver));
    };

    const auto asked = [this]
    { return ProjectFile::toJson (controller.projectData, controller.snapshots).dump(); };
    const auto savedIn = [this] (const juce::File& file)
    {
        ProjectFile::Contents contents;
        EXPECT_TRUE (ProjectFile::load (file, assets, contents).wasOk());
        return ProjectFile::toJson (contents.projectData, contents.snapshots).dump();
    };

    // The quit question's own save: the chosen file is written with the project asked about,
    // and the one handed over then opens in place of the quit, without a second question.
    edit();
    auto before = asked();
    session->willQuit (record);
    host.answer (1);
    waitsThenOpens ([this]
        { host.choose (folder.getChildFile ("kept.mdrz")); });
    EXPECT_EQ (host.dialogs.size(), 1u);
    EXPECT_EQ (savedIn (folder.getChildFile ("kept.mdrz")), before);
    EXPECT_EQ (answers, std::vector<bool> ({ false }));

    // A save that failed: its message is read before the project is asked about.
    edit();
    menuBar->currentProjectUrl = juce::URL (folder.getChildFile ("kept.mdrz").getChildFile ("inside.mdrz"));
    session->newProject();
    host.answer (1);
    ASSERT_EQ (host.lastDialogTexts()[0], "Couldn't save the file!");
    waitsThenOpens ([this]
        {
            host.answer (1);
            ASSERT_TRUE (runUntil ([this] { return host.lastDialogTexts().contains (openingQuestion); }));
            host.answer (2); });

    // Save As: the chosen file holds the project it was chosen for.
    edit();
    before = asked();
    session->askForSaveLocation ({}, true);
    waitsThenOpens ([this]
        { host.choose (folder.getChildFile ("copy.mdrz")); });
    EXPECT_EQ (savedIn (folder.getChildFile ("copy.mdrz")), before);

    // Another project's missing video is looked for first; the later project is then asked about.
    const juce::URL moved (writeProject ("moved.mdrz", projectText ("file:///nowhere/clip.mp4")));
    edit();
    session->loadProject (moved);
    ASSERT_EQ (host.lastDialogTexts()[0], "Missing video file.");
    waitsThenOpens ([this]
        {
            host.answer (1);
            host.choose (juce::File());
            ASSERT_TRUE (runUntil ([this] { return host.lastDialogTexts().contains (openingQuestion); }));
            host.answer (2); });

    // A dialog or menu of the window's own, such as an export's chooser, until it has closed.
    host.asking = true;
    waitsThenOpens ([this]
        {
            const auto shown = menuBar->currentProjectUrl;
            EXPECT_FALSE (runUntil ([&] { return menuBar->currentProjectUrl != shown; }, 3 * ProjectSession::askingPollMs));
            host.asking = false; });

    // A quit that would not ask is called off while a project waits, which opens after.
    host.video = false;
    menuBar->currentProjectUrl = juce::URL();
    session->loadProject (moved);
    waitsThenOpens ([this]
        {
            answers.clear();
            session->willQuit (record);
            EXPECT_EQ (answers, std::vector<bool> ({ false }));
            host.answer (0); });
}

TEST_F (ProjectSessionTest, AProjectAskedForWhenNothingIsOpenComesForwardAndOpensAtOnce)
{
    const auto project = openableProject ("spot.mdrz");
    controller.setNeedsSave (false);
    session->loadProjectFile (project);
    EXPECT_EQ (host.calls, juce::StringArray ({ "bringToFront", "closePagePopUp", "stopPlayback", "showLoadedProject" }));
    EXPECT_EQ (menuBar->currentProjectUrl, project);
}
