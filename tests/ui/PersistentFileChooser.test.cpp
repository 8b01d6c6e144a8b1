/*
 * Drives the file chooser as a user would and checks what it proposes, answers and remembers. A
 * launch opens a panel on the desktop, the test browses or types in it and accepts or cancels, and
 * the callback fills the answer. The folder of an accepted file is kept in the chooser and in the
 * settings, where a new chooser finds it. Each panel must be closed before the next launch,
 * because the helpers work on whichever visible panel they find.
 */
#include "ui/PersistentFileChooser.h"

#include "services/AppProperties.h"
#include "services/DirManager.h"
#include "ui/DesignProperties.h"

#include "DialogTestSupport.h"
#include "TemporaryFolder.h"

#include <optional>

using namespace DialogTestSupport;
using Kind = PersistentFileChooser::Kind;

namespace
{
/** What the chooser's callback received. */
struct Answer
{
    // Cancelling also calls back, with an empty file, so an empty file means that nothing was
    // chosen.
    juce::File file;
    juce::URL url;
};

// Gives each test its own folders and settings. Choosers hold a raw pointer to the settings; as
// locals of the test body they are gone before the fixture destroys them.
class PersistentFileChooserTest : public DialogTest
{
protected:
    PersistentFileChooserTest()
    {
        // The root is moved before the settings object is built, so that any path it takes from
        // DirManager already points into the scratch folder.
        DirManager::getInstance().setAppDataRoot (scratch.getChildFile ("data"));
        desktop.createDirectory();
        music.createDirectory();
        videos.createDirectory();
        settings = std::make_unique<AppProperties>();
    }

    ~PersistentFileChooserTest() override
    {
        // The settings go first, while the root still points at the scratch folder; anything they
        // write on destruction would otherwise come after the root is back at its default.
        settings.reset();
        DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot());
    }

    // Replaces the default folder that create() chose, so a first launch opens in the scratch
    // folder and not in one of the user's own.
    std::unique_ptr<PersistentFileChooser> make (Kind kind)
    {
        auto chooser = PersistentFileChooser::create (kind, settings.get());
        chooser->defaultFolder = desktop;
        return chooser;
    }

    // Clears the previous answer, so a later check cannot pass on an old one, then runs the
    // message loop until the panel is visible, because it does not appear within the call itself.
    // The function returns void because ASSERT_TRUE needs that.
    void launch (PersistentFileChooser& chooser, const juce::String& defaultName = {})
    {
        answer.reset();
        chooser.launch ([this] (const juce::File& file, const juce::URL& url)
            { answer = Answer{ file, url }; },
            defaultName);
        ASSERT_TRUE (GuiTestSupport::runUntil ([this]
            { return panel() != nullptr; }));
    }

    // Searches again at every call, because each launch brings up a new panel and a stored pointer
    // would dangle. Gives null while none is visible.
    juce::FileChooserDialogBox* panel()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (GuiTestSupport::findDesktopComponent ([] (juce::Component& c)
            { return dynamic_cast<juce::FileChooserDialogBox*> (&c) != nullptr && c.isVisible(); }));
    }

    // Dereferences the panel without a check, so it may only be used between a launch and the
    // closing of the panel.
    juce::FileBrowserComponent& browser() { return *findChild<juce::FileBrowserComponent> (*panel()); }

    /** Types the name into the panel and presses its Open or Save button. */
    void choose (const juce::String& name)
    {
        browser().setFileName (name);
        // The accept button reads Save or Open depending on the chooser's mode, so one helper
        // serves both.
        auto* accept = findChild<juce::TextButton> (*panel(), [] (juce::TextButton& b)
            { return b.getButtonText() == "Save" || b.getButtonText() == "Open"; });
        ASSERT_NE (accept, nullptr);
        click (*accept);
    }

    void cancel() { click (*findButton (*panel(), "Cancel")); }

    juce::String stored (const juce::String& id)
    {
        // Read back from the file itself: the choice must have been saved at once.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        // A PropertiesFile loads its file when constructed, so this second object does not see
        // values that exist only in the memory of the first. An id without an entry gives an empty
        // string.
        juce::PropertiesFile file (settings->properties->getFile(), options);
        return file.getValue ("fileChooser_" + id);
    }

    // Must be declared before the three folders, whose initialisers use it. Members are destroyed
    // in reverse order, so it also outlives them.
    TemporaryFolder scratch;
    juce::File desktop = scratch.getChildFile ("Desktop");
    juce::File music = scratch.getChildFile ("Music");
    juce::File videos = scratch.getChildFile ("Videos");
    std::unique_ptr<AppProperties> settings;
    // Empty until the callback has run, which tells a chooser that has not answered yet from one
    // that answered with an empty file.
    std::optional<Answer> answer;
};
} // namespace

TEST (PersistentFileChooserSet, SixChoosersWithTheirTitlesPatternsAndFlags)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    // Only the save choosers carry the overwrite warning, as only they can name a file that would
    // be replaced.
    constexpr int open = Flags::openMode | Flags::canSelectFiles;
    constexpr int save = Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;

    struct Case
    {
        Kind kind;
        const char* id;
        const char* title;
        const char* patterns;
        int flags;
    };

    const Case cases[] = {
        { Kind::saveFile, "saveFile", "Save Melodrift file...", "*.mdrz", save },
        { Kind::openProject, "openProject", "Open Melodrift file...", "*.mdrz, *.mdz", open },
        { Kind::missingVideo, "missingVideo", "Open video file...", "*.mp4, *.mov", open },
        { Kind::exportAudio, "exportAudio", "Export audio", "*.wav", save },
        { Kind::exportVideo, "exportVideo", "Export video", "*.mp4, *.mov", save },
        { Kind::videoFile, "videoFile", "Ouvrir un fichier", "*.mp4, *.mov", open },
    };

    for (const auto& c : cases)
    {
        // Without settings there is no entry to read, so the remembered folder must be empty. The
        // inner chooser is still null because creating opens no panel.
        const auto chooser = PersistentFileChooser::create (c.kind, nullptr);
        EXPECT_EQ (chooser->id, c.id);
        EXPECT_EQ (chooser->getSettingsKey(), juce::String ("fileChooser_") + c.id);
        EXPECT_EQ (chooser->title, c.title);
        EXPECT_EQ (chooser->patterns, c.patterns) << c.id;
        EXPECT_EQ (chooser->flags, c.flags) << c.id;
        EXPECT_TRUE (chooser->defaultFolder.isDirectory());
        EXPECT_TRUE (chooser->rememberedFolder.isEmpty());
        EXPECT_EQ (chooser->chooser, nullptr);
    }
}

TEST (PersistentFileChooserNames, DefaultNamesStayInTheirFolderKeepEveryOtherCharacterAndAreNeverEmpty)
{
    // The capitals in the extension matter: a video export keeps .MOV as it is, while the project
    // and audio names replace it.
    const juce::File video ("/videos/Beach day.MOV");
    const juce::File plage (juce::CharPointer_UTF8 ("/videos/31 Plage \xc3\xa9t\xc3\xa9 \xe2\x80\x93 \xe6\x97\xa5\xe6\x9c\xac #1 (100%).mov"));
    const juce::String plageName (juce::CharPointer_UTF8 ("31 Plage \xc3\xa9t\xc3\xa9 \xe2\x80\x93 \xe6\x97\xa5\xe6\x9c\xac #1 (100%)"));
    // This character takes three bytes in UTF-8, so a limit in bytes and one in characters give
    // different results.
    const auto longStem = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe6\x97\xa5"), 100); // 300 bytes

    struct Case
    {
        juce::String actual;
        juce::String expected;
    };

    // The cut stem follows from 255 bytes: "Beach day - " takes 12 and ".wav" 4, which leaves 239,
    // room for 79 characters of three bytes (237). With "Calm." in front 234 remain, exactly 78
    // characters. A slash becomes an underscore, as does a tilde at the start of the name, while
    // colons, quotes and backslashes stay. A part made only of dots, or an empty one, becomes
    // "Untitled".
    const Case cases[] = {
        { PersistentFileChooser::projectFileName (video), "Beach day.mdrz" },
        { PersistentFileChooser::projectFileName ({}), "Untitled.mdrz" },
        { PersistentFileChooser::projectFileName (juce::File ("/videos/..mov")), "Untitled.mdrz" },
        { PersistentFileChooser::audioExportName (video, "Summer Pop"), "Beach day - Summer Pop.wav" },
        { PersistentFileChooser::audioExportName (video, "AC/DC: Live"), "Beach day - AC_DC: Live.wav" },
        { PersistentFileChooser::audioExportName (video, "../../etc"), "Beach day - .._.._etc.wav" },
        { PersistentFileChooser::audioExportName (video, "..."), "Beach day - Untitled.wav" },
        { PersistentFileChooser::audioExportName (juce::File ("/videos/~root.mp4"), "U"), "_root - U.wav" },
        { PersistentFileChooser::videoExportName (plage, "U"), plageName + " - U.mov" },
        { PersistentFileChooser::projectFileName (plage), plageName + ".mdrz" },
        { PersistentFileChooser::audioExportName (video, "#@,;:\"<>*^|?\\"), "Beach day - #@,;:\"<>*^|?\\.wav" },
        { PersistentFileChooser::audioExportName (video, longStem), "Beach day - " + longStem.substring (0, 79) + ".wav" }, // 255 bytes at most, cut between characters
        { PersistentFileChooser::audioExportName (video, "Calm." + longStem), "Beach day - Calm." + longStem.substring (0, 78) + ".wav" },
        { PersistentFileChooser::audioExportName ({}, ""), "Untitled - Untitled.wav" },
        { PersistentFileChooser::videoExportName (video, "Summer Pop"), "Beach day - Summer Pop.MOV" },
        { PersistentFileChooser::videoExportName (juce::File ("/videos/clip"), "Summer Pop"), "clip - Summer Pop" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected);
}

TEST_F (PersistentFileChooserTest, FirstLaunchOpensOnTheDefaultFolderWithTheProposedName)
{
    // Neither the chooser nor the settings hold a folder yet, so the default one is the only
    // source left.
    auto chooser = make (Kind::exportAudio);
    launch (*chooser, "Beach - Summer Pop.wav");

    EXPECT_EQ (panel()->getName(), "Export audio");
    EXPECT_EQ (browser().getRoot(), desktop);
    EXPECT_EQ (browser().getSelectedFile (0), desktop.getChildFile ("Beach - Summer Pop.wav"));
    EXPECT_TRUE (browser().isSaveMode());
    cancel();
}

TEST_F (PersistentFileChooserTest, AcceptedSaveIsRememberedInMemoryAndInTheSettingsFile)
{
    auto chooser = make (Kind::exportAudio);
    launch (*chooser, "first.wav");
    // Browses away from the default folder, so the checks below can tell the chosen folder from
    // the one the panel opened on.
    browser().setRoot (music);
    choose ("mix.wav");

    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (answer->file, music.getChildFile ("mix.wav"));
    EXPECT_EQ (answer->url, juce::URL (music.getChildFile ("mix.wav")));
    // Two different things are kept: the folder for the next launch, and the full path of the file
    // itself.
    EXPECT_EQ (chooser->rememberedFolder, music.getFullPathName());
    EXPECT_EQ (chooser->lastChosenPath, music.getChildFile ("mix.wav").getFullPathName());
    EXPECT_EQ (stored ("exportAudio"), music.getFullPathName());

    // The same chooser now opens on Music, and the new name is joined to that folder and not to
    // Desktop.
    launch (*chooser, "second.wav");
    EXPECT_EQ (browser().getRoot(), music);
    EXPECT_EQ (browser().getSelectedFile (0), music.getChildFile ("second.wav"));
    cancel();
}

TEST_F (PersistentFileChooserTest, SavingOverAnExistingFileAsksFirst)
{
    const auto existing = music.getChildFile ("mix.wav");
    ASSERT_TRUE (existing.replaceWithText ("not really audio"));
    // Writing the entry before the launch makes the panel open on Music, where the typed name
    // meets the existing file.
    settings->properties->setValue ("fileChooser_exportAudio", music.getFullPathName());

    auto chooser = make (Kind::exportAudio);
    launch (*chooser);
    EXPECT_TRUE (browser().isFileSuitable (existing)) << "export choosers list and select files";
    choose ("mix.wav");

    // The question is a desktop window of its own and not a child of the panel, so it has to be
    // sought among the desktop components.
    auto* question = dynamic_cast<juce::AlertWindow*> (GuiTestSupport::findDesktopComponent ([] (juce::Component& c)
        { return dynamic_cast<juce::AlertWindow*> (&c) != nullptr; }));
    ASSERT_NE (question, nullptr);
    EXPECT_FALSE (answer.has_value()) << "nothing is answered before the user agrees";

    click (*findButton (*question, "Overwrite"));
    // The callback is awaited by running the message loop, since agreeing to the question still
    // has to close the panel.
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return answer.has_value(); }));
    EXPECT_EQ (answer->file, existing);
}

TEST_F (PersistentFileChooserTest, OpenModeWithAVanishedFileAnswersEmptyAndRemembersNothing)
{
    const auto video = videos.getChildFile ("beach.mp4");
    ASSERT_TRUE (video.replaceWithText ("frames"));
    settings->properties->setValue ("fileChooser_videoFile", videos.getFullPathName());

    auto chooser = make (Kind::videoFile);
    launch (*chooser);
    browser().setFileName ("beach.mp4");
    // The order matters: the name is entered while the file exists, and the file disappears before
    // the panel closes.
    ASSERT_TRUE (video.deleteFile());
    // Ends the panel with 1, the result of an accepted choice, without going through the Open
    // button.
    panel()->exitModalState (1);
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return answer.has_value(); }));

    EXPECT_EQ (answer->file, juce::File());
    EXPECT_TRUE (answer->url.isEmpty());
    EXPECT_TRUE (chooser->lastChosenPath.isEmpty());
    // This is the folder from the settings entry written above; the failed choice has not changed
    // it.
    EXPECT_EQ (chooser->rememberedFolder, videos.getFullPathName());
}

TEST_F (PersistentFileChooserTest, CancellingKeepsThePreviousFolder)
{
    auto chooser = make (Kind::saveFile);
    launch (*chooser, "Beach.mdrz");
    browser().setRoot (music);
    choose ("Beach.mdrz");
    ASSERT_TRUE (answer.has_value());

    launch (*chooser, "Other.mdrz");
    // Browsing alone must not count: Videos is open when the panel is cancelled, yet Music stays
    // remembered in both places.
    browser().setRoot (videos);
    cancel();

    // The launch cleared the earlier answer, so this one comes from the cancelled panel.
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (answer->file, juce::File());
    EXPECT_EQ (chooser->rememberedFolder, music.getFullPathName());
    EXPECT_EQ (stored ("saveFile"), music.getFullPathName());
}

TEST_F (PersistentFileChooserTest, EachIdRemembersItsOwnFolderAndMemoryWinsWithinARun)
{
    const auto clip = videos.getChildFile ("clip.mov");
    // An open chooser answers with an empty file if the chosen one does not exist, so the clip has
    // to be on disk. The WAV file for saving need not be.
    ASSERT_TRUE (clip.replaceWithText ("frames"));

    auto audio = make (Kind::exportAudio);
    launch (*audio, "a.wav");
    browser().setRoot (music);
    choose ("a.wav");

    auto video = make (Kind::videoFile);
    launch (*video);
    browser().setRoot (videos);
    choose ("clip.mov");

    EXPECT_EQ (stored ("exportAudio"), music.getFullPathName());
    EXPECT_EQ (stored ("videoFile"), videos.getFullPathName());

    // Behind a live chooser's back the entry changes: that chooser keeps its folder, a new one
    // (as the open-project chooser is made at every use) reads the entry.
    settings->properties->setValue ("fileChooser_exportAudio", desktop.getFullPathName());
    launch (*audio, "b.wav");
    EXPECT_EQ (browser().getRoot(), music);
    cancel();

    auto fresh = make (Kind::exportAudio);
    launch (*fresh, "b.wav");
    EXPECT_EQ (browser().getRoot(), desktop);
    cancel();
}

TEST_F (PersistentFileChooserTest, AProposedNameCannotLeaveTheFolder)
{
    auto chooser = make (Kind::exportAudio);

    // The framework reads a name that begins with "~" as a home folder.
    for (const auto* name : { "../escape.wav", "..", "/etc/passwd", "~root - U.wav" })
    {
        launch (*chooser, name);
        const auto proposed = browser().getSelectedFile (0);
        // Two outcomes are allowed: no file proposed, which leaves the folder itself, or a file
        // directly inside it. Joined as it stands, "../escape.wav" would give a file beside
        // Desktop, whose parent is the scratch folder, and fail here.
        EXPECT_TRUE (proposed == desktop || proposed.getParentDirectory() == desktop) << name << " -> " << proposed.getFullPathName();
        cancel();
    }
}

TEST_F (PersistentFileChooserTest, DrawsThePanel)
{
    ASSERT_TRUE (music.getChildFile ("mix.wav").replaceWithText ("x"));
    settings->properties->setValue ("fileChooser_exportAudio", music.getFullPathName());

    auto chooser = make (Kind::exportAudio);
    launch (*chooser, "Beach - Summer Pop.wav");
    auto* list = findChild<juce::FileListComponent> (*panel());
    ASSERT_NE (list, nullptr);
    // The folder is read on a background thread, so the row appears some time after the panel. One
    // row is right, as the proposed file does not exist yet.
    EXPECT_TRUE (GuiTestSupport::runUntil ([list]
        { return list->getModel()->getNumRows() == 1; }))
        << "the existing WAV file is listed";
    GuiTestSupport::snapshot (*panel(), "export_audio_panel");
    cancel();
}

TEST_F (PersistentFileChooserTest, PanelTakesTheProgramsPaletteAndFonts)
{
    ASSERT_TRUE (videos.getChildFile (juce::CharPointer_UTF8 (u8"31 Plage \u00E9t\u00E9 \u2013 \u65E5\u672C #1 (100%).mov")).replaceWithText ("x"));
    settings->properties->setValue ("fileChooser_videoFile", videos.getFullPathName());

    auto chooser = make (Kind::videoFile);
    launch (*chooser);
    auto* list = findChild<juce::FileListComponent> (*panel());
    ASSERT_NE (list, nullptr);
    // Waits for the row so that the picture shows a filled list.
    ASSERT_TRUE (GuiTestSupport::runUntil ([list]
        { return list->getModel()->getNumRows() == 1; }));

    auto& box = *panel();
    const auto image = GuiTestSupport::snapshot (box, "video_file_panel");
    // The image covers the whole panel, so a point inside a child must be converted to the panel's
    // coordinates before its pixel is read.
    const auto at = [&box] (juce::Component& c, int x, int y)
    { return box.getLocalPoint (&c, juce::Point<int> (x, y)); };

    // With a single row at the top, the bottom of the list shows its bare ground.
    const auto listGround = at (*list, list->getWidth() - 20, list->getHeight() - 5);
    const auto& filename = *findChild<juce::TextEditor> (box);
    const auto filenameGround = at (const_cast<juce::TextEditor&> (filename), filename.getWidth() - 5, filename.getHeight() / 2);

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 3, box.getHeight() - 3, ColorProperties::itemColor)) << "the panel";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, listGround.x, listGround.y, ColorProperties::backgroundColor)) << "the list";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, filenameGround.x, filenameGround.y, ColorProperties::backgroundColor)) << "the file name box";
    // Compares the typeface objects themselves, so a different font with the same name would not
    // pass.
    EXPECT_EQ (filename.getFont().getTypefacePtr(), DesignProperties::getFont (DesignProperties::FontType::Body).getTypefacePtr());
    cancel();
}
