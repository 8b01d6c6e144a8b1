// The project's files with the real program: saving through the file dialog, a project named on
// the command line, the unsaved-changes question when quitting, the search for a moved video and
// the temporary files of a run that was killed.

#include "EndToEndTest.h"

#include "FfmpegTool.h"
#include "engine/PackageLookup.h"
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

#include <csignal>

using Page = ShownPage::Page;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace
{
/** Reads project files without a library: what they name of it is left unresolved. */
class NoPackages : public PackageLookup
{
public:
    Package* findPackage (int) override { return nullptr; }
    Package* getCurrentPackage() override { return nullptr; }
    void setCurrentPackage (Package*) override {}
};

class ProjectFilesEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        video = folder.getChildFile ("holiday.mp4");
        const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=8", "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=8", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", video.getFullPathName() });
        ASSERT_TRUE (made.ok) << made.output;
        serve (false);
    }

    /** Signs in on a fresh launch (with the library on disk) and waits for the editing page. */
    void startEditing (const std::vector<std::string>& arguments = {})
    {
        launch (arguments);
        logIn();
        ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();
    }

    void importVideo()
    {
        ASSERT_TRUE (user->importVideo (video.getFullPathName().toStdString())) << outputTail();
        ASSERT_TRUE (user->waitForComposedMusic()) << outputTail();
    }

    /** Imports the video into a new project and saves it through the file dialog as name
        (typed without its extension), then quits, which asks nothing: the project is saved. */
    juce::File saveNewProject (const juce::String& name)
    {
        startEditing();
        importVideo();

        display->key ("ctrl+s");
        EXPECT_TRUE (user->chooseInFileDialog ("Save Melodrift file...", folder.getChildFile (name).getFullPathName().toStdString()));

        const auto saved = folder.getChildFile (name + ".mdrz");
        EXPECT_TRUE (ProgramUser::waitFor ([&]
            { return saved.existsAsFile(); },
            10s));
        closeAndExpectCleanExit();
        return saved;
    }

    /** Launches with the project, edits it and asks the window to close: the question shows. */
    void editAndClose (const std::string& project)
    {
        startEditing ({ project });
        ASSERT_TRUE (user->waitForComposedMusic()) << outputTail();
        editFirstSection();
        ASSERT_TRUE (user->closeMainWindow());
        expectDialog ("unsaved_changes_question");
    }

    /** Changes the type of the section under the play head with the Up key, and waits until
        its new colour shows. */
    void editFirstSection()
    {
        readPage();
        const auto before = user->getScreen().getPixelAt (firstSection.x, firstSection.y);
        ASSERT_TRUE (display->key ("Up"));
        ASSERT_TRUE (ProgramUser::waitFor ([&]
            { readPage(); return user->getScreen().getPixelAt (firstSection.x, firstSection.y) != before; },
            10s));
    }

    /** Waits for the modal dialog and keeps a picture of it. */
    void expectDialog (const juce::String& screenshot)
    {
        const auto missingVideo = screenshot.contains ("missing");
        ASSERT_TRUE (waitForDialog (missingVideo ? 400 : 420, missingVideo ? 220 : 254)) << outputTail();
        keepScreenshot (screenshot);
    }

    void click (juce::Point<int> point) { ASSERT_TRUE (display->click (point.x, point.y)); }

    /** The unsaved-changes question's buttons on its 420 x 254 card: save (96, 104, 227, 40),
        discard 54 pixels below it, Cancel (176, 210, 68, 20). */
    static juce::Point<int> saveButton() { return dialogCard (420, 254).getPosition() + juce::Point<int> (96 + 113, 104 + 20); }
    static juce::Point<int> discardButton() { return saveButton() + juce::Point<int> (0, 54); }
    static juce::Point<int> cancelButton() { return dialogCard (420, 254).getPosition() + juce::Point<int> (176 + 34, 210 + 10); }

    /** The first of the missing-video question's two 176 x 41 buttons, at (16, 165) on its 400 x 220 card. */
    static juce::Point<int> retrieveVideoButton() { return dialogCard (400, 220).getPosition() + juce::Point<int> (16 + 88, 165 + 20); }

    /** A point inside the timeline's first section. */
    const juce::Point<int> firstSection{ 100, screenHeight - 110 };

    static std::string firstSectionType (const juce::File& project)
    {
        return json::parse (project.loadFileAsString().toStdString())["sections"][0]["timeMarker"]["type"].dump();
    }

    juce::File video;
};
} // namespace

TEST_F (ProjectFilesEndToEnd, SavingThroughTheFileDialogWritesAProjectThatReadsBack)
{
    prepareRun().placeAssets (*universe);
    const auto saved = saveNewProject ("Spot");

    NoPackages library;
    ProjectFile::Contents contents;
    ASSERT_TRUE (ProjectFile::load (saved, library, contents).wasOk());
    EXPECT_EQ (contents.projectData.videoUrl, juce::URL (video));
    EXPECT_GT (contents.projectData.sections.list.size(), 1u);
    EXPECT_EQ (run->getLatestRecentProject(), juce::URL (saved).toString (false));
}

TEST_F (ProjectFilesEndToEnd, AProjectOnTheCommandLineOpensAfterLoginAndQuittingWithEditsAsks)
{
    prepareRun().placeAssets (*universe);
    const auto project = saveNewProject ("Spot");
    const auto savedText = project.loadFileAsString();
    const auto path = project.getFullPathName().toStdString();

    // Opened once the editing page shows (its video's sections are laid out); Cancel keeps the
    // program and the edits.
    editAndClose (path);
    click (cancelButton());
    ASSERT_TRUE (user->waitForNoWindow ("Alert"));
    EXPECT_TRUE (run->getProcess().isRunning());

    // A later launch handing the project over asks as well.
    const auto second = run->start (*display, { path });
    ASSERT_TRUE (second->waitForExit (30s).has_value());
    expectDialog ("unsaved_changes_before_opening");
    click (cancelButton());
    ASSERT_TRUE (user->waitForNoWindow ("Alert"));

    // Quitting without saving leaves the file as it was saved.
    ASSERT_TRUE (user->closeMainWindow());
    expectDialog ("unsaved_changes_question");
    click (discardButton());
    expectCleanExit();
    EXPECT_EQ (project.loadFileAsString(), savedText);

    // Saving and quitting writes the edit into the file.
    editAndClose (path);
    click (saveButton());
    expectCleanExit();
    EXPECT_NE (firstSectionType (project), json::parse (savedText.toStdString())["sections"][0]["timeMarker"]["type"].dump());
}

TEST_F (ProjectFilesEndToEnd, AProjectHandedOverWhileTheQuitQuestionShowsOpensWhicheverWayItIsAnswered)
{
    prepareRun().placeAssets (*universe);
    const auto project = saveNewProject ("Spot");
    const auto other = folder.getChildFile ("Other.mdrz");
    ASSERT_TRUE (project.copyFileTo (other));
    const auto savedText = project.loadFileAsString();

    // As a file manager does on a double click: the launch is told its project was taken.
    const auto handOver = [this] (const juce::File& file)
    {
        const auto launch = run->start (*display, { file.getFullPathName().toStdString() });
        const auto ending = launch->waitForExit (30s);
        ASSERT_TRUE (ending.has_value());
        EXPECT_TRUE (ending->isCleanExit()) << ending->describe();
    };
    const auto opens = [this] (const juce::File& file)
    {
        return ProgramUser::waitFor ([&]
            { return run->getLatestRecentProject() == juce::URL (file).toString (false); },
            30s);
    };

    // Quit without saving: the program goes on with the project handed over; the edits are not written.
    editAndClose (project.getFullPathName().toStdString());
    handOver (other);
    keepScreenshot ("quit_question_after_a_project_was_handed_over");
    click (discardButton());
    ASSERT_TRUE (opens (other)) << outputTail();
    EXPECT_TRUE (run->getProcess().isRunning());
    EXPECT_EQ (project.loadFileAsString(), savedText);

    // Cancel: the question about the edits comes again, now before opening the project.
    ASSERT_TRUE (user->waitForComposedMusic()) << outputTail();
    editFirstSection();
    ASSERT_TRUE (user->closeMainWindow());
    expectDialog ("unsaved_changes_question");
    const auto quitQuestion = display->getSession().findWindows (ProgramUser::dialogWindowName);
    handOver (project);
    click (cancelButton());
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        {
            const auto shown = display->getSession().findWindows (ProgramUser::dialogWindowName);
            return shown.size() == 1 && shown != quitQuestion; },
        10s))
        << outputTail();
    expectDialog ("unsaved_changes_before_opening_a_project_handed_over");
    click (discardButton());
    ASSERT_TRUE (opens (project)) << outputTail();
    EXPECT_EQ (project.loadFileAsString(), savedText);

    closeAndExpectCleanExit();
}

TEST_F (ProjectFilesEndToEnd, AProjectWithSectionsPastTheEndOfAShorterVideoOpensAsSaved)
{
    prepareRun().placeAssets (*universe);
    const auto shorter = folder.getChildFile ("teaser.mp4");
    const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=1", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", shorter.getFullPathName() });
    ASSERT_TRUE (made.ok) << made.output;

    // Sections added near the end of the 8-second video by the keys alone, then a one-second
    // video: the layout snaps to whole bars, so the last sections start after it ends.
    startEditing();
    importVideo();
    for (const auto* step : { "Right", "Right", "Right", "Right", "Right", "Right", "a", "Right", "a" })
        ASSERT_TRUE (display->key (step));
    ASSERT_TRUE (user->importVideo (shorter.getFullPathName().toStdString())) << outputTail();
    const auto onlyFirstSectionShows = [this]
    { return ProgramUser::waitFor ([this] { return user->countSectionColours() == 1; }, 30s); };
    ASSERT_TRUE (onlyFirstSectionShows()) << outputTail();

    display->key ("ctrl+s");
    ASSERT_TRUE (user->chooseInFileDialog ("Save Melodrift file...", folder.getChildFile ("Teaser").getFullPathName().toStdString()));
    const auto project = folder.getChildFile ("Teaser.mdrz");
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        { return project.existsAsFile(); },
        10s));
    closeAndExpectCleanExit();

    const auto events = json::parse (project.loadFileAsString().toStdString())["score"]["events"];
    ASSERT_TRUE (std::any_of (events.begin(), events.end(), [] (const json& event)
        { return event["length"].get<std::string>().front() == '-'; }))
        << "no section lies past the video's end";

    // Opened again, it shows its sections and no alert.
    startEditing ({ project.getFullPathName().toStdString() });
    EXPECT_TRUE (onlyFirstSectionShows()) << outputTail();
    EXPECT_FALSE (user->waitForWindow (ProgramUser::dialogWindowName, 3s)) << "the project was refused";
    keepScreenshot ("reopened_with_sections_past_the_end");
    closeAndExpectCleanExit();
}

TEST_F (ProjectFilesEndToEnd, AMovedVideoIsLookedForAndItsNewPlaceWrittenIntoTheProject)
{
    prepareRun().placeAssets (*universe);
    const auto project = saveNewProject ("Spot");
    const auto moved = folder.getChildFile ("moved").getChildFile ("holiday.mp4");
    ASSERT_TRUE (moved.getParentDirectory().createDirectory());
    ASSERT_TRUE (video.moveFileTo (moved));

    startEditing ({ project.getFullPathName().toStdString() });
    expectDialog ("missing_video_question");
    click (retrieveVideoButton());
    ASSERT_TRUE (user->chooseInFileDialog ("Open video file...", moved.getFullPathName().toStdString()));

    EXPECT_EQ (json::parse (project.loadFileAsString().toStdString())["videoUrl"], juce::URL (moved).toString (false).toStdString());
    EXPECT_TRUE (user->waitForComposedMusic()) << outputTail();
    closeAndExpectCleanExit();
}

TEST_F (ProjectFilesEndToEnd, TheTemporaryFilesOfAKilledRunGoAtTheNextStart)
{
    prepareRun().placeAssets (*universe);
    startEditing();
    importVideo();

    const auto temporaryFolders = [this]
    { return run->getTemporaryFolder().findChildFiles (juce::File::findDirectories, false, "melodrift-*"); };
    const auto folders = temporaryFolders();
    ASSERT_EQ (folders.size(), 1);
    ASSERT_TRUE (folders[0].getChildFile ("source.wav").existsAsFile());

    ASSERT_EQ (::kill (run->getProcess().getPid(), SIGKILL), 0);
    ASSERT_TRUE (run->getProcess().waitForExit (10s).has_value());
    ASSERT_TRUE (folders[0].getChildFile ("source.wav").existsAsFile());

    launch();
    EXPECT_FALSE (folders[0].exists());
    EXPECT_EQ (temporaryFolders().size(), 1) << "the new run's own";
    closeAndExpectCleanExit();
}
