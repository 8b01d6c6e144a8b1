/*
 * Checks the menu bar's command table from every side that uses it: default keys, command texts,
 * menus, the recent projects list, the operation each command runs and the addresses the help
 * commands open. A recording menu bar notes each operation as a text in its calls instead of
 * carrying it out, so a test performs a command and compares the list, where the menu hook comes
 * first. Tests that perform several commands clear that list between them. The deployment settings
 * and the data folder are shared by the whole process, so whatever changes them puts them back.
 */
#include "app/MenuBar.h"

#include "services/AppProperties.h"
#include "services/DeploymentSettings.h"
#include "services/DirManager.h"
#include "ui/ColorProperties.h"
#include "ui/MenuBarLookAndFeel.h"

#include "GuiTestSupport.h"
#include "RecordingMenuBar.h"
#include "RecordingUrlLauncher.h"
#include "TemporaryFolder.h"

#include <vector>

using namespace GuiTestSupport;
using Id = MenuBar::CommandID;

namespace
{
// The order of the members matters, as they are made from top to bottom and destroyed in reverse:
// the folder, then the data root that points to it, then the settings that read from there, and
// last the bar, which is given the addresses of the settings and the user.
class MenuBarTest : public GuiTest
{
protected:
    /** The menu as one text per entry: the command number, "-" for a separator, ">" and the
        name for a sub-menu. */
    static juce::StringArray describe (const juce::PopupMenu& menu)
    {
        // The File menu, for example, comes out as 1, -, 2, >name and so on, which lets a whole
        // menu be compared in one check. Separators are tested first and sub-menus second, because
        // only what remains is described by its command number.
        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            entries.add (item.isSeparator ? "-" : item.subMenu != nullptr ? ">" + item.text
                                                                          : juce::String (item.itemID));
        }

        return entries;
    }

    // Finds the row by its number and not by its position, since the table is not sorted by
    // number. An unknown number throws, which fails the test instead of comparing with an
    // unrelated row.
    static const CommandShortcut& row (int commandID)
    {
        for (const auto& r : MenuBar::commandShortcuts)
            if (r.commandID == commandID)
                return r;

        throw std::out_of_range ("no such command");
    }

    // The result points into fileMenu, which is a member so that the entry outlives this call. The
    // next call builds the menu again, and a pointer from an earlier call must not be used after
    // that.
    const juce::PopupMenu::Item* recentProjectsEntry()
    {
        fileMenu = bar.getMenuForIndex (0, "File");

        for (juce::PopupMenu::MenuItemIterator it (fileMenu); it.next();)
            if (it.getItem().subMenu != nullptr)
                return &it.getItem();

        return nullptr;
    }

    /** Makes the folder the data folder for as long as it lives. */
    struct ScopedDataRoot
    {
        explicit ScopedDataRoot (const juce::File& folder) { DirManager::getInstance().setAppDataRoot (folder); }
        // Puts the default back, as the root is global and the temporary folder does not outlast
        // the test.
        ~ScopedDataRoot() { DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot()); }
    };

    // Declared before dataRoot so that the folder exists when it becomes the data root, and is
    // released only after the default has been restored.
    TemporaryFolder temp;
    // Before the settings, which read their file from the data folder as they are made.
    ScopedDataRoot dataRoot{ temp.getFolder() };
    AppProperties settings;
    UserData user;
    RecordingMenuBar bar{ &settings, &user };
    juce::PopupMenu fileMenu;
};

/** The code points of the text. */
std::vector<juce::juce_wchar> codePoints (const juce::String& text)
{
    // Each step decodes one whole character, however many bytes it takes. The emoji of Shortcuts
    // therefore gives three entries: 0x1F468, the joiner 0x200D and 0x1F4BB.
    std::vector<juce::juce_wchar> points;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
        points.push_back (p.getAndAdvance());

    return points;
}

const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto commandShift = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
} // namespace

//==============================================================================
TEST_F (MenuBarTest, TheTwentyDefaultKeysReachTheirCommands)
{
    struct Case
    {
        juce::KeyPress key;
        Id expected;
    };

    // Keys as X11 delivers them; the command modifier is Control here.
    const Case cases[] = {
        { x11KeyPress ('n', commandShift), Id::NewProject },
        { x11KeyPress ('o', command), Id::OpenProject },
        { x11KeyPress ('s', command), Id::SaveProject },
        { x11KeyPress ('s', commandShift), Id::SaveProjectAs },
        { x11KeyPress ('z', command), Id::Undo },
        { x11KeyPress ('z', commandShift), Id::Redo },
        { x11KeyPress ('i', command), Id::ImportVideo },
        { x11KeyPress ('u', command), Id::SelectSoundUniverse },
        { x11KeyPress ('a'), Id::AddSection },
        { juce::KeyPress (juce::KeyPress::deleteKey), Id::RemoveSection },
        { x11KeyPress ('r'), Id::ReshuffleSection },
        { x11KeyPress ('b'), Id::ToggleBrandMelody },
        { x11KeyPress ('v'), Id::OpenSoundTrackVolume },
        { x11KeyPress ('o'), Id::OpenOriginalAudioVolume },
        { juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), Id::PlayPause },
        { juce::KeyPress (juce::KeyPress::escapeKey), Id::Stop },
        { x11KeyPress ('s'), Id::OpenSnapshots },
        { x11KeyPress ('h'), Id::OpenHistory },
        { x11KeyPress ('s', shift), Id::TakeSnapshot },
        { x11KeyPress ('e', command), Id::ExportMenu },
    };

    // The lookup gives 0 for a key that no command holds, which the second loop relies on. Ctrl+A,
    // for instance, must give 0 and not fall back to AddSection, whose key is A without a
    // modifier. The letter S shows the same from the other side: alone, with Shift, with Control
    // and with both it reaches four different commands.
    auto& mappings = *bar.getKeyMappings();

    for (const auto& c : cases)
        EXPECT_EQ (mappings.findCommandForKeyPress (c.key), (int) c.expected) << c.key.getTextDescription();

    // Modifiers are compared exactly.
    for (const auto& key : { x11KeyPress ('a', command), x11KeyPress ('s', juce::ModifierKeys::altModifier), x11KeyPress ('h', shift), x11KeyPress ('q', command) })
        EXPECT_EQ (mappings.findCommandForKeyPress (key), 0) << key.getTextDescription();
}

TEST_F (MenuBarTest, QuitIsNotRegisteredAndSeveralCommandsHaveNoKey)
{
    EXPECT_EQ (bar.commandManager.getCommandForID ((int) Id::Quit), nullptr);
    // The table has 29 rows, and all but Quit are registered.
    EXPECT_EQ (bar.commandManager.getNumCommands(), 28);

    // These nine and the twenty commands with a default key make up the 29 rows, so a key given to
    // one of them has to move it from this list to the other test.
    for (const auto id : { Id::Quit, Id::ExportVideo, Id::ExportAudio, Id::AddUser, Id::TutorialFaq, Id::ShareFeedback, Id::TermsAndConditions, Id::Shortcuts, Id::PrivacyPolicy })
        EXPECT_TRUE (bar.getKeyMappings()->getKeyPressesAssignedToCommand ((int) id).isEmpty()) << (int) id;

    for (const auto id : { Id::ExportVideo, Id::OpenSoundTrackVolume, Id::OpenOriginalAudioVolume, Id::PrivacyPolicy })
    {
        const auto* info = bar.commandManager.getCommandForID ((int) id);
        ASSERT_NE (info, nullptr) << (int) id;
        EXPECT_EQ (info->flags, 0) << "enabled, unticked, shown in key editors";
    }
}

TEST_F (MenuBarTest, AllCommandsAreAppendedInTableOrderWithoutQuit)
{
    // Starts with a foreign number to show that the call appends to the array and does not replace
    // what it holds.
    juce::Array<juce::CommandID> commands{ 99 };
    bar.getAllCommands (commands);

    // The order is that of the table's rows, not of the numbers: 12 and 13 stand before 8, and 25
    // before 24. The gap after 4 is Quit, number 5.
    const juce::Array<juce::CommandID> expected{ 99, 1, 2, 3, 4, 6, 7, 12, 13, 8, 9, 10, 11, 14, 15, 16, 17, 21, 22, 23, 18, 19, 20, 25, 24, 27, 29, 26, 28 };
    EXPECT_EQ (commands, expected);
}

TEST_F (MenuBarTest, CommandTextsAreAnEmojiABlankAndTheWords)
{
    struct Case
    {
        Id id;
        // A list, because one visible emoji may take several code points: AddUser has two and
        // Shortcuts three.
        std::vector<juce::juce_wchar> emoji;
        const char* words;
        const char* category;
    };

    // The rows have to stand in the table's own order, as the loop below compares the two by
    // index.
    const Case cases[] = {
        { Id::NewProject, { 0x1F195 }, "New Project", "File" },
        { Id::OpenProject, { 0x1F4C2 }, "Open Project", "File" },
        { Id::SaveProject, { 0x1F4BE }, "Save Project", "File" },
        { Id::SaveProjectAs, { 0x1F4BE }, "Save Project As...", "File" },
        { Id::Quit, { 0x1F6AA }, "Quit", "File" },
        { Id::Undo, { 0x21A9 }, "Undo", "Edit" },
        { Id::Redo, { 0x21AA }, "Redo", "Edit" },
        { Id::ImportVideo, { 0x1F3AC }, "Import Video", "Edit" },
        { Id::SelectSoundUniverse, { 0x1F30C }, "Select Sound Universe", "Edit" },
        { Id::AddSection, { 0x2795 }, "Add Section", "Edit" },
        { Id::RemoveSection, { 0x2796 }, "Remove Section", "Edit" },
        { Id::ReshuffleSection, { 0x1F500 }, "Reshuffle Section", "Edit" },
        { Id::ToggleBrandMelody, { 0x1F3B5 }, "Toggle Brand Melody", "Edit" },
        { Id::OpenSoundTrackVolume, { 0x1F50A }, "Open Sound Track Volume", "Edit" },
        { Id::OpenOriginalAudioVolume, { 0x1F399 }, "Open Original Audio Volume", "Edit" },
        { Id::PlayPause, { 0x23EF }, "Play / Pause", "Transport" },
        { Id::Stop, { 0x23F9 }, "Stop", "Transport" },
        { Id::OpenSnapshots, { 0x1F4C2 }, "Open Snapshots", "Snapshots" },
        { Id::OpenHistory, { 0x1F552 }, "Open History", "Snapshots" },
        { Id::TakeSnapshot, { 0x1F4F8 }, "Take Snapshot", "Snapshots" },
        { Id::ExportMenu, { 0x1F4E4 }, "Export...", "Export" },
        { Id::ExportVideo, { 0x1F4F9 }, "Export Video", "Export" },
        { Id::ExportAudio, { 0x1F3A7 }, "Export Audio", "Export" },
        { Id::TutorialFaq, { 0x1F4D8 }, "Tutorial & FAQ", "Help" },
        { Id::AddUser, { 0x1F464, 0x2795 }, "Add a User", "Help" },
        { Id::TermsAndConditions, { 0x1F4DC }, "Terms & Conditions", "Help" },
        { Id::PrivacyPolicy, { 0x1F512 }, "Privacy Policy", "Help" },
        { Id::ShareFeedback, { 0x1F4AC }, "Share Feedback", "Help" },
        { Id::Shortcuts, { 0x1F468, 0x200D, 0x1F4BB }, "Shortcuts", "Help" },
    };

    // Stops the test on a mismatch, because the loop uses one index for both arrays and could run
    // past the end of the shorter one.
    ASSERT_EQ (MenuBar::commandShortcuts.size(), std::size (cases));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.words);
        EXPECT_EQ (MenuBar::commandShortcuts[i].commandID, (int) c.id) << "row order";

        juce::ApplicationCommandInfo info (0);
        bar.getCommandInfo ((int) c.id, info);

        // Builds the full text as code points. Undo becomes 0x21A9, a blank, and then the letters
        // U, n, d, o. The words are plain ASCII, so each char is already a complete code point.
        auto expected = c.emoji;
        expected.push_back (' ');
        for (const auto* w = c.words; *w != 0; ++w)
            expected.push_back ((juce::juce_wchar) *w);

        // Comparing code points makes an extra or lost invisible character count as a difference,
        // such as the joiner inside the Shortcuts emoji.
        EXPECT_EQ (codePoints (info.shortName), expected);
        EXPECT_EQ (info.description, info.shortName);
        EXPECT_EQ (info.categoryName, c.category);
        EXPECT_EQ (info.flags, 0);
    }
}

TEST_F (MenuBarTest, CommandInfoOfQuitHasNoKeyAndUnknownNumbersLeaveTheInfoAlone)
{
    juce::ApplicationCommandInfo quit (5);
    bar.getCommandInfo (5, quit);
    // The category shows that the row was found, although the command is not registered with the
    // manager.
    EXPECT_EQ (quit.categoryName, "File");
    EXPECT_TRUE (quit.defaultKeypresses.isEmpty());

    // The numbers in use run from 1 to 29, so 0 and 30 lie just outside at either end.
    for (const auto unknown : { 0, 30, -1 })
    {
        juce::ApplicationCommandInfo info (unknown);
        // Fills the compared fields with values that no row has, so that any write would show. The
        // flag is ticked because the known rows set their flags to 0.
        info.setInfo ("untouched", "as it was", "None", juce::ApplicationCommandInfo::isTicked);
        bar.getCommandInfo (unknown, info);
        EXPECT_EQ (info.shortName, "untouched");
        EXPECT_EQ (info.description, "as it was");
        EXPECT_EQ (info.categoryName, "None");
        EXPECT_EQ (info.flags, juce::ApplicationCommandInfo::isTicked);
    }
}

//==============================================================================
TEST_F (MenuBarTest, MenusAppearOnlyOnceEnabled)
{
    EXPECT_TRUE (bar.getMenuBarNames().isEmpty());

    // The names depend on this call, but the menus themselves do not: other tests ask for them by
    // index without ever enabling them.
    bar.enableMenus();
    EXPECT_EQ (bar.getMenuBarNames(), juce::StringArray ({ "File", "Edit", "Transport", "Snapshots", "Export", "Help" }));
}

TEST_F (MenuBarTest, EachMenuHoldsItsCommandsInOrder)
{
    // The emoji is stored as several UTF-8 bytes. juce::String takes a plain char pointer for
    // ASCII text, so the pointer type has to say how the bytes are decoded.
    const auto recent = ">" + juce::String (juce::CharPointer_UTF8 (u8"\U0001F4C2 Open Recent Project"));
    // The numbers are command numbers. The two volume commands, 14 and 15, are registered but
    // stand in none of the menus, so they are reached by their keys V and O; the other 26
    // registered commands each appear once.
    const juce::StringArray expected[] = {
        { "1", "-", "2", recent, "-", "3", "4", "-" }, // Quit is not registered: the separator before it ends the menu
        { "6", "7", "-", "12", "13", "-", "8", "9", "-", "10", "11" },
        { "16", "17" },
        { "23", "-", "21", "22" },
        { "18", "-", "19", "20" },
        { "25", "24", "27", "29", "26", "28" },
    };

    for (int index = 0; index < 6; ++index)
    {
        // The name passed in matches no menu, which shows that the index alone selects it.
        const auto menu = bar.getMenuForIndex (index, "ignored");
        EXPECT_EQ (describe (menu), expected[index]) << index;

        // Command items take their text from the table and are always enabled.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            // Neither kind stands for a command, so there is no table row to compare with, and row
            // throws for a number it does not find.
            if (item.isSeparator || item.subMenu != nullptr)
                continue;

            EXPECT_EQ (item.text, row (item.itemID).name);
            // The manager stored in the item is what makes a chosen entry run its command.
            EXPECT_EQ (item.commandManager, &bar.commandManager);
            EXPECT_TRUE (item.isEnabled) << item.itemID;
        }
    }

    // One below and one above the valid range of 0 to 5. Both give an empty menu, even with a name
    // that exists.
    for (const auto outside : { -1, 6 })
        EXPECT_EQ (bar.getMenuForIndex (outside, "File").getNumItems(), 0) << outside;
}

TEST_F (MenuBarTest, RecentProjectLabelsAreFileNamesWithoutProjectExtensions)
{
    // The label is the last part of the address, decoded, without its query and without a final
    // .mdrz or .mdz in any letter case. Other endings stay, so Cut.mdrz.bak keeps its full name. A
    // plus sign counts as a blank and %C3%A9 as one accented letter, which turns a+b%C3%A9.mdrz
    // into "a b" followed by that letter. An address without any slash works as well.
    const std::pair<const char*, const char*> cases[] = {
        { "file:///home/ann/My%20Song.MDRZ", "My Song" },
        { "file:///home/ann/Trailer.mdz", "Trailer" },
        { "file:///home/ann/Trailer.Mdz", "Trailer" },
        { "file:///home/ann/notes.txt", "notes.txt" },
        { "file:///home/ann/Cut.mdrz.bak", "Cut.mdrz.bak" },
        { "file:///home/ann/a+b%C3%A9.mdrz", "a b\xc3\xa9" },
        { "file:///home/ann/Promo.mdrz?version=2", "Promo" },
        { "Loose.mdrz", "Loose" },
    };

    for (const auto& [url, label] : cases)
        EXPECT_EQ (MenuBar::recentProjectLabel (url), juce::String (juce::CharPointer_UTF8 (label))) << url;
}

TEST_F (MenuBarTest, RecentProjectsSubMenuListsTheSettingsAndOpensTheChosenEntry)
{
    const auto* empty = recentProjectsEntry();
    ASSERT_NE (empty, nullptr);
    EXPECT_FALSE (empty->isEnabled) << "no recent projects";
    EXPECT_EQ (empty->subMenu->getNumItems(), 0);

    // Set after the bar was made and after a first menu was built, so the new list shows only if
    // each menu reads the settings afresh.
    settings.recentProjects = { "file:///projects/a/Spot%2030s.mdrz", "file:///projects/b/Spot%2030s.mdrz", "file:///projects/Teaser.mdz" };
    // Builds the File menu again, so the pointer held in empty is no longer valid from here on.
    const auto* entry = recentProjectsEntry();
    ASSERT_NE (entry, nullptr);
    EXPECT_TRUE (entry->isEnabled);

    juce::StringArray labels;
    std::vector<std::function<void()>> actions;

    for (juce::PopupMenu::MenuItemIterator it (*entry->subMenu); it.next();)
    {
        labels.add (it.getItem().text);
        // Copies the action out of the item, so that it can be called on its own after the walk.
        actions.push_back (it.getItem().action);
    }

    EXPECT_EQ (labels, juce::StringArray ({ "Spot 30s", "Spot 30s", "Teaser" }));
    ASSERT_EQ (actions.size(), 3u);

    // The first two labels are equal although their folders differ. Running the second action
    // proves that each entry carries its own address and is not looked up by its label.
    actions[1]();
    EXPECT_EQ (bar.calls, juce::StringArray ({ "loadProjectFile file:///projects/b/Spot%2030s.mdrz" }));
}

//==============================================================================
TEST_F (MenuBarTest, EveryCommandGoesToItsOperationAfterTheMenuHook)
{
    // No project file is known here, so SaveProject has to ask for a location just as
    // SaveProjectAs does. The two volume commands share one operation and differ by its argument,
    // 0 for the sound track and 1 for the original audio.
    const std::pair<Id, const char*> cases[] = {
        { Id::NewProject, "newProject" },
        { Id::SaveProject, "askForSaveLocation current" },
        { Id::SaveProjectAs, "askForSaveLocation current" },
        { Id::Quit, "quit" },
        { Id::Undo, "undo" },
        { Id::Redo, "redo" },
        { Id::AddSection, "addSection" },
        { Id::RemoveSection, "removeSection" },
        { Id::ReshuffleSection, "reshuffleSection" },
        { Id::ToggleBrandMelody, "toggleBrandMelody" },
        { Id::ImportVideo, "importVideo" },
        { Id::SelectSoundUniverse, "selectPackage" },
        { Id::OpenSoundTrackVolume, "openVolume 0" },
        { Id::OpenOriginalAudioVolume, "openVolume 1" },
        { Id::PlayPause, "playPauseMenuAction" },
        { Id::Stop, "stop" },
        { Id::ExportMenu, "showExportMenu" },
        { Id::ExportVideo, "exportVideo" },
        { Id::ExportAudio, "exportAudio" },
        { Id::OpenSnapshots, "showSnapshots" },
        { Id::OpenHistory, "showHistory" },
        { Id::TakeSnapshot, "takeSnapshot" },
    };

    for (const auto& [id, operation] : cases)
    {
        // Leaves only the calls of this one command, so the comparison also catches an operation
        // that runs twice or a second one that runs along.
        bar.calls.clear();
        EXPECT_TRUE (bar.performCommand ((int) id));
        EXPECT_EQ (bar.calls, juce::StringArray ({ "willPerformMenuAction", operation })) << (int) id;
    }

    // The hook runs before the number is looked up: even an unknown command calls it, then returns
    // false and does nothing more.
    for (const auto unknown : { 0, 30, 1000 })
    {
        bar.calls.clear();
        EXPECT_FALSE (bar.performCommand (unknown));
        EXPECT_EQ (bar.calls, juce::StringArray ({ "willPerformMenuAction" })) << unknown;
    }
}

TEST_F (MenuBarTest, HelpCommandsOpenTheirPagesAfterTheMenuHook)
{
    DeploymentSettings pages;
    pages.faqPage = "https://example.com/faq";
    pages.termsPage = "https://example.com/terms-and-conditions";
    pages.privacyPage = "https://example.com/privacy-policy";
    pages.shortcutsPage = "https://example.com/shortcuts";
    pages.addUserForm = "https://forms.example.com/add-user";
    pages.feedbackForm = "https://forms.example.com/feedback";
    DeploymentSettings::setCurrent (pages);
    // Collects the addresses the commands open, so they can be compared below.
    RecordingUrlLauncher browser;

    // The user of the fixture has neither a first name nor an email address, so in the feedback
    // address both keys stand alone, without an equals sign.
    const std::pair<Id, juce::String> cases[] = {
        { Id::TutorialFaq, pages.faqPage },
        { Id::AddUser, pages.addUserForm },
        { Id::TermsAndConditions, pages.termsPage },
        { Id::PrivacyPolicy, pages.privacyPage },
        { Id::Shortcuts, pages.shortcutsPage },
        { Id::ShareFeedback, pages.feedbackForm + "?firstname&email&computer=Linux&version=1.4" },
    };

    for (const auto& [id, address] : cases)
    {
        bar.calls.clear();
        browser.opened.clear();
        EXPECT_TRUE (bar.performCommand ((int) id));
        // The hook is the only entry, as a help command opens its page without going through one
        // of the bar's recorded operations.
        EXPECT_EQ (bar.calls, juce::StringArray ({ "willPerformMenuAction" }));
        EXPECT_EQ (browser.opened, juce::StringArray ({ address }));
    }

    // The settings are global, so later tests would otherwise see these pages. The checks above
    // are all EXPECT, so a failed one still lets the test reach this line.
    DeploymentSettings::setCurrent ({});
}

TEST_F (MenuBarTest, FeedbackAddressCarriesTheUserEscapedAsUtf8)
{
    struct Case
    {
        const char* firstName;
        const char* email;
        const char* query;
    };

    // Everything that could be misread in a query is escaped byte by byte: the two UTF-8 bytes C3
    // AB become %C3%AB, a blank becomes %20 and a plus sign %2B, because a bare plus may be read
    // as a blank. Parentheses, hyphens and the tilde stay as they are. An empty value leaves its
    // key without an equals sign. The last case holds characters with a meaning in a shell, of
    // which the dollar sign, the quote and the backtick come out as %24, %22 and %60.
    const Case cases[] = {
        { "Zo\xc3\xab", "zoe@example.com", "?firstname=Zo%C3%AB&email=zoe%40example.com&computer=Linux&version=1.4" },
        { "Anne Marie (Ed.)", "a.m+cut@example.com", "?firstname=Anne%20Marie%20(Ed.)&email=a.m%2Bcut%40example.com&computer=Linux&version=1.4" },
        { "", "solo@example.com", "?firstname&email=solo%40example.com&computer=Linux&version=1.4" },
        { "$(rm -rf ~)\"`", "", "?firstname=%24(rm%20-rf%20~)%22%60&email&computer=Linux&version=1.4" },
    };

    for (const auto& c : cases)
    {
        UserData profile;
        profile.firstName = c.firstName;
        profile.email = c.email;
        EXPECT_EQ (MenuBar::feedbackAddress ("https://forms.example.com/feedback", profile), "https://forms.example.com/feedback" + juce::String (c.query)) << c.firstName;
    }
}

TEST_F (MenuBarTest, SaveProjectWritesTheKnownFileOrAsksForOne)
{
    // Gathers every answer the callback receives, in order and across all the steps below, so it
    // is never cleared.
    std::vector<bool> answers;
    const auto record = [&answers] (bool saved)
    { answers.push_back (saved); };

    // No file yet: the location is asked for, with the caller's wish and continuation.
    bar.saveProject (record, false);
    // The second argument, false here, is recorded as "aside"; the menu command at the end of the
    // test is recorded as "current".
    EXPECT_EQ (bar.calls, juce::StringArray ({ "askForSaveLocation aside" }));
    ASSERT_TRUE (bar.saveLocationCallback);
    // Plays the part of the user who gives up the choice. The answer has to travel through to the
    // callback handed to saveProject.
    bar.saveLocationCallback (false);
    EXPECT_EQ (answers, std::vector<bool> ({ false }));

    // A known file is written at once and the caller hears whether the write succeeded.
    bar.calls.clear();
    bar.currentProjectUrl = juce::URL ("file:///projects/Spot.mdrz");
    bar.saveProject (record, false);
    // An empty callback is allowed: the file is written, but no answer is recorded.
    bar.saveProject ({}, true);
    bar.writeSucceeds = false;
    bar.saveProject (record, false);
    EXPECT_EQ (bar.calls, juce::StringArray ({ "saveProjectFile file:///projects/Spot.mdrz", "saveProjectFile file:///projects/Spot.mdrz", "saveProjectFile file:///projects/Spot.mdrz" }));
    // The first false is still the one from the abandoned choice. Of the three writes, the first
    // adds true, the one without a callback adds nothing and the failed one adds false.
    EXPECT_EQ (answers, std::vector<bool> ({ false, true, false }));

    // Save As always asks, also with a known file.
    bar.calls.clear();
    EXPECT_TRUE (bar.performCommand ((int) Id::SaveProjectAs));
    EXPECT_EQ (bar.calls, juce::StringArray ({ "willPerformMenuAction", "askForSaveLocation current" }));
}

TEST_F (MenuBarTest, DefaultKeysInvokeTheCommandsThroughTheMessageLoop)
{
    // Stands in for the component that had the focus when the key was pressed, which keyPressed
    // takes as its second argument.
    juce::Component focus;

    for (const auto& [key, operation] : { std::pair{ x11KeyPress ('s', command), "askForSaveLocation current" }, std::pair{ x11KeyPress ('o'), "openVolume 1" }, std::pair{ juce::KeyPress (juce::KeyPress::spaceKey, {}, ' '), "playPauseMenuAction" } })
    {
        bar.calls.clear();
        // The result only says that the key belongs to a command. The command itself follows from
        // the message loop, which is why the calls are awaited and not read at once.
        EXPECT_TRUE (bar.getKeyMappings()->keyPressed (key, &focus));
        // Two entries are expected, the hook and the operation, so waiting for just one could look
        // between them.
        ASSERT_TRUE (runUntil ([this]
            { return bar.calls.size() == 2; }));
        EXPECT_EQ (bar.calls, juce::StringArray ({ "willPerformMenuAction", operation }));
    }
}

TEST_F (MenuBarTest, EveryMenuTextShowsItsEmojiBeforeItsWords)
{
    MenuBarLookAndFeel look;
    constexpr int width = 260, height = 30;
    // Draws one unhighlighted item through the menu's own look, in a strip of fixed size at the
    // given height, so the checks and the picture share the same drawing code.
    const auto drawItem = [&look] (const juce::String& text, juce::Graphics& g, int y)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = 7;
        look.drawPopupMenuItemWithOptions (g, { 0, y, width, height }, false, item, {});
    };

    /** The right end of the drawn text, or -1 when nothing is drawn. */
    const auto inkRight = [&drawItem] (const juce::String& text)
    {
        const auto image = paintImage (width, height, [&] (juce::Graphics& g)
            { drawItem (text, g, 0); });

        // Scans columns one pixel wide from the right edge, 259, down to 0. If the last bright
        // pixel lies in column 199 the result is 200, one past it. Pixels whose brightest channel
        // is 100 or less do not count as drawn.
        for (int x = width; --x >= 0;)
            if (brightestChannelIn (image, { x, 0, 1, height }) > 100)
                return x + 1;

        return -1;
    };

    const auto& rows = MenuBar::commandShortcuts;
    // Writes one picture with all the texts for viewing, each row 30 pixels below the one before.
    // No check depends on it.
    writePng (paintImage (width, height * (int) rows.size(), [&] (juce::Graphics& g)
                  {
        g.fillAll (ColorProperties::deepBlue500);

        for (size_t i = 0; i < rows.size(); ++i)
            drawItem (rows[i].name, g, height * (int) i); }),
        "menu-texts");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The text after the first blank. The emoji contains no blank itself, so the first one is
        // the separator and "New Project" keeps both its words.
        const auto words = row.name.fromFirstOccurrenceOf (" ", false, false);
        // Both texts start at the same left edge, so an emoji in front pushes the right end
        // further out, by more than 6 pixels. If neither text were drawn, both ends would be -1
        // and the check would fail, as -1 is not greater than 5.
        EXPECT_GT (inkRight (row.name), inkRight (words) + 6) << "the emoji and the blank come first";
    }
}
