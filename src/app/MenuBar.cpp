/*
 * Turns one table of commands into default keys and menu items, and routes invoked commands to an
 * operation or a web page. The constructor registers the table with the command manager, which
 * reads it through getAllCommands and getCommandInfo; a picked item or pressed key then comes back
 * through perform. menuEntries lists each menu as command numbers, from which getMenuForIndex
 * builds the items on request. Recent projects bypass the commands, since their items carry their
 * own action. The menu names stay empty until enableMenus, while the keys are registered from
 * construction on.
 */
#include "app/MenuBar.h"

#include "services/AppProperties.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"
#include "services/UrlLauncher.h"
#include "services/UserData.h"
#include "tables/StringHelper.h"
#include "ui/PersistentFileChooser.h"

#include <algorithm>
#include <iterator>

namespace
{
// Builds the rows of commandShortcuts. A key may serve several commands if the modifiers differ:
// 's' with command saves, with command and shift saves under a new name, with shift takes a
// snapshot and without modifiers opens the snapshots. Compare a new default key with the whole
// list, or two commands claim the same key press.
std::vector<CommandShortcut> makeCommandTable()
{
    using Id = MenuBar::CommandID;
    using Keys = juce::ModifierKeys;
    const auto command = juce::ModifierKeys (Keys::commandModifier);
    const auto commandShift = juce::ModifierKeys (Keys::commandModifier | Keys::shiftModifier);
    const auto shift = juce::ModifierKeys (Keys::shiftModifier);

    struct Row
    {
        Id id;
        const char* name;
        const char* category;
        int keyCode;
        juce::ModifierKeys modifiers;
    };

    // A key code of 0 marks a command without a default key.
    const Row rows[] = {
        { Id::NewProject, u8"\U0001F195 New Project", "File", 'n', commandShift },
        { Id::OpenProject, u8"\U0001F4C2 Open Project", "File", 'o', command },
        { Id::SaveProject, u8"\U0001F4BE Save Project", "File", 's', command },
        { Id::SaveProjectAs, u8"\U0001F4BE Save Project As...", "File", 's', commandShift },
        { Id::Quit, u8"\U0001F6AA Quit", "File", 0, {} },
        { Id::Undo, u8"\u21A9 Undo", "Edit", 'z', command },
        { Id::Redo, u8"\u21AA Redo", "Edit", 'z', commandShift },
        { Id::ImportVideo, u8"\U0001F3AC Import Video", "Edit", 'i', command },
        { Id::SelectSoundUniverse, u8"\U0001F30C Select Sound Universe", "Edit", 'u', command },
        { Id::AddSection, u8"\u2795 Add Section", "Edit", 'a', {} },
        { Id::RemoveSection, u8"\u2796 Remove Section", "Edit", juce::KeyPress::deleteKey, {} },
        { Id::ReshuffleSection, u8"\U0001F500 Reshuffle Section", "Edit", 'r', {} },
        { Id::ToggleBrandMelody, u8"\U0001F3B5 Toggle Brand Melody", "Edit", 'b', {} },
        { Id::OpenSoundTrackVolume, u8"\U0001F50A Open Sound Track Volume", "Edit", 'v', {} },
        { Id::OpenOriginalAudioVolume, u8"\U0001F399 Open Original Audio Volume", "Edit", 'o', {} },
        { Id::PlayPause, u8"\u23EF Play / Pause", "Transport", juce::KeyPress::spaceKey, {} },
        { Id::Stop, u8"\u23F9 Stop", "Transport", juce::KeyPress::escapeKey, {} },
        { Id::OpenSnapshots, u8"\U0001F4C2 Open Snapshots", "Snapshots", 's', {} },
        { Id::OpenHistory, u8"\U0001F552 Open History", "Snapshots", 'h', {} },
        { Id::TakeSnapshot, u8"\U0001F4F8 Take Snapshot", "Snapshots", 's', shift },
        { Id::ExportMenu, u8"\U0001F4E4 Export...", "Export", 'e', command },
        { Id::ExportVideo, u8"\U0001F4F9 Export Video", "Export", 0, {} },
        { Id::ExportAudio, u8"\U0001F3A7 Export Audio", "Export", 0, {} },
        { Id::TutorialFaq, u8"\U0001F4D8 Tutorial & FAQ", "Help", 0, {} },
        { Id::AddUser, u8"\U0001F464\u2795 Add a User", "Help", 0, {} },
        { Id::TermsAndConditions, u8"\U0001F4DC Terms & Conditions", "Help", 0, {} },
        { Id::PrivacyPolicy, u8"\U0001F512 Privacy Policy", "Help", 0, {} },
        { Id::ShareFeedback, u8"\U0001F4AC Share Feedback", "Help", 0, {} },
        { Id::Shortcuts, u8"\U0001F468\u200D\U0001F4BB Shortcuts", "Help", 0, {} },
    };

    std::vector<CommandShortcut> table;
    table.reserve (std::size (rows));

    // The names go beyond ASCII, which juce::String does not accept from a plain char pointer, so
    // the encoding is stated. A key code of 0, as for Quit, makes hasShortcut false.
    for (const auto& row : rows)
        table.push_back ({ (int) row.id, juce::String (juce::CharPointer_UTF8 (row.name)), row.category, { row.keyCode, row.modifiers }, row.keyCode != 0 });

    return table;
}

// Menu entries besides command numbers.
constexpr int separator = 0;
// Both markers lie outside the command numbers, which start at 1, so neither can be mistaken for a
// command.
constexpr int recentProjectsSubMenu = -1;

// The index is the position of the menu's name in getMenuBarNames, so the two must change
// together: 3 is "Snapshots" there and the snapshot commands here. An index outside 0 to 5 gives
// an empty list. The two volume commands are in no list and are reached by their keys 'v' and 'o'.
std::vector<int> menuEntries (int topLevelMenuIndex)
{
    using Id = MenuBar::CommandID;
    const auto id = [] (Id command)
    { return (int) command; };

    switch (topLevelMenuIndex)
    {
        case 0:
            return { id (Id::NewProject), separator, id (Id::OpenProject), recentProjectsSubMenu, separator, id (Id::SaveProject), id (Id::SaveProjectAs), separator, id (Id::Quit) };
        case 1:
            return { id (Id::Undo), id (Id::Redo), separator, id (Id::ImportVideo), id (Id::SelectSoundUniverse), separator, id (Id::AddSection), id (Id::RemoveSection), separator, id (Id::ReshuffleSection), id (Id::ToggleBrandMelody) };
        case 2:
            return { id (Id::PlayPause), id (Id::Stop) };
        case 3:
            return { id (Id::TakeSnapshot), separator, id (Id::OpenSnapshots), id (Id::OpenHistory) };
        case 4:
            return { id (Id::ExportMenu), separator, id (Id::ExportVideo), id (Id::ExportAudio) };
        case 5:
            return { id (Id::TutorialFaq), id (Id::AddUser), id (Id::TermsAndConditions), id (Id::PrivacyPolicy), id (Id::ShareFeedback), id (Id::Shortcuts) };
        default:
            return {};
    }
}

void openPage (const juce::String& address)
{
    UrlLauncher::current().open (address);
}
} // namespace

const std::vector<CommandShortcut> MenuBar::commandShortcuts = makeCommandTable();

//==============================================================================
MenuBar::MenuBar (AppProperties* appProperties, UserData* userDataToUse)
    : saveChooser (PersistentFileChooser::create (PersistentFileChooser::Kind::saveFile, appProperties))
    , userData (userDataToUse)
{
    // Lets the menu model hear the manager's status changes, which enableMenus relies on.
    setApplicationCommandManagerToWatch (&commandManager);
    // Calls getAllCommands and getCommandInfo during construction, so the versions of this class
    // run even if a derived class overrides them.
    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);

#if !JUCE_MAC
    inWindowMenuBar = std::make_unique<juce::MenuBarComponent> (this);
#endif
}

MenuBar::~MenuBar()
{
    // The model's base would unregister itself from the manager, which is gone by then.
    setApplicationCommandManagerToWatch (nullptr);
}

// The status change reaches the menu bar asynchronously and makes it ask for the menu names again.
// With the flag alone it would go on showing the empty list.
void MenuBar::enableMenus()
{
    menusEnabled = true;
    commandManager.commandStatusChanged();
}

// With a current file the project is written at once and the callback runs before this returns;
// makeCurrent then plays no part. Without one, both arguments are handed on to askForSaveLocation
// and nothing is written here.
void MenuBar::saveProject (std::function<void (bool)> callback, bool makeCurrent)
{
    if (currentProjectUrl.isEmpty())
    {
        askForSaveLocation (std::move (callback), makeCurrent);
        return;
    }

    const auto saved = saveProjectFile (currentProjectUrl);

    if (callback)
        callback (saved);
}

//==============================================================================
juce::StringArray MenuBar::getMenuBarNames()
{
    if (!menusEnabled)
        return {};

    return { "File", "Edit", "Transport", "Snapshots", "Export", "Help" };
}

// Builds the menu anew on each call, so the recent projects are those in the settings at that
// moment.
juce::PopupMenu MenuBar::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    for (const auto entry : menuEntries (topLevelMenuIndex))
    {
        if (entry == separator)
            menu.addSeparator();
        else if (entry == recentProjectsSubMenu)
            menu.addSubMenu (juce::CharPointer_UTF8 (u8"\U0001F4C2 Open Recent Project"), makeRecentProjectsMenu());
        else
            menu.addCommandItem (&commandManager, entry);
    }

    return menu;
}

// Left empty because command items are invoked through the command manager and recent projects
// through the action stored in their item.
void MenuBar::menuItemSelected (int, int)
{
}

juce::PopupMenu MenuBar::makeRecentProjectsMenu()
{
    juce::PopupMenu menu;
    auto* settings = getAppProperties();

    if (settings == nullptr)
        return menu;

    // The URL is captured by value, because the action runs after this loop and its strings are
    // gone.
    for (const auto& text : juce::StringArray (settings->recentProjects))
        menu.addItem (recentProjectLabel (text), [this, url = juce::URL (text)]
            { loadProjectFile (url); });

    return menu;
}

// The last part of the address is cut out before unescaping, so an escaped slash in a file name
// does not split it. An address ending in "/My%20Trip.MDRZ" gives "My%20Trip.MDRZ", then "My
// Trip.MDRZ", then "My Trip". At most one extension is removed, and a name with another ending
// stays whole.
juce::String MenuBar::recentProjectLabel (const juce::String& urlText)
{
    const auto address = juce::URL (urlText).toString (false);
    const auto name = juce::URL::removeEscapeChars (address.fromLastOccurrenceOf ("/", false, false));

    for (const juce::String extension : { ".mdz", ".mdrz" })
        if (name.endsWithIgnoreCase (extension))
            return name.dropLastCharacters (extension.length());

    return name;
}

//==============================================================================
juce::KeyPressMappingSet* MenuBar::getKeyMappings()
{
    return commandManager.getKeyMappings();
}

juce::ApplicationCommandTarget* MenuBar::getNextCommandTarget()
{
    return nullptr;
}

// Quit is withheld from the manager, and addCommandItem adds no item for a command that the
// manager does not know.
void MenuBar::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto& row : commandShortcuts)
        if (row.commandID != (int) CommandID::Quit)
            commands.add (row.commandID);
}

// An unknown number leaves the result untouched. The name doubles as the description, and flags of
// 0 mean enabled and not ticked.
void MenuBar::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto row = std::find_if (commandShortcuts.begin(), commandShortcuts.end(), [commandID] (const CommandShortcut& r)
        { return r.commandID == commandID; });

    if (row == commandShortcuts.end())
        return;

    result.setInfo (row->name, row->name, row->category, 0);

    if (row->hasShortcut)
        result.addDefaultKeypress (row->shortcut.keyCode, row->shortcut.modifiers);
}

// willPerformMenuAction runs before the number is examined, so it is called even for a number that
// ends in the default case, where false reports the command as not performed.
bool MenuBar::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    willPerformMenuAction();
    const auto pages = DeploymentSettings::current();

    switch (static_cast<CommandID> (info.commandID))
    {
        case CommandID::NewProject:
            newProject();
            break;
        case CommandID::OpenProject:
            openProjectWithChooser();
            break;
        case CommandID::SaveProject:
            saveProject ({}, true);
            break;
        case CommandID::SaveProjectAs:
            askForSaveLocation ({}, true);
            break;
        case CommandID::Quit:
            quit();
            break;
        case CommandID::Undo:
            undo();
            break;
        case CommandID::Redo:
            redo();
            break;
        case CommandID::AddSection:
            addSection();
            break;
        case CommandID::RemoveSection:
            removeSection();
            break;
        case CommandID::ReshuffleSection:
            reshuffleSection();
            break;
        case CommandID::ToggleBrandMelody:
            toggleBrandMelody();
            break;
        case CommandID::ImportVideo:
            importVideo();
            break;
        case CommandID::SelectSoundUniverse:
            selectPackage();
            break;
        case CommandID::OpenSoundTrackVolume:
            openVolume (0);
            break;
        case CommandID::OpenOriginalAudioVolume:
            openVolume (1);
            break;
        case CommandID::PlayPause:
            playPauseMenuAction();
            break;
        case CommandID::Stop:
            stop();
            break;
        case CommandID::ExportMenu:
            showExportMenu();
            break;
        case CommandID::ExportVideo:
            exportVideo();
            break;
        case CommandID::ExportAudio:
            exportAudio();
            break;
        case CommandID::OpenSnapshots:
            showSnapshots();
            break;
        case CommandID::OpenHistory:
            showHistory();
            break;
        case CommandID::TakeSnapshot:
            takeSnapshot();
            break;
        case CommandID::AddUser:
            openPage (pages.addUserForm);
            break;
        case CommandID::TutorialFaq:
            openPage (pages.faqPage);
            break;
        case CommandID::ShareFeedback:
            openPage (feedbackAddress (pages.feedbackForm, userData != nullptr ? *userData : UserData{}));
            break;
        case CommandID::TermsAndConditions:
            openPage (pages.termsPage);
            break;
        case CommandID::Shortcuts:
            openPage (pages.shortcutsPage);
            break;
        case CommandID::PrivacyPolicy:
            openPage (pages.privacyPage);
            break;
        default:
            return false;
    }

    return true;
}

void MenuBar::openProjectWithChooser()
{
    // A new chooser each time; the folder it opens at is remembered in the settings.
    openChooser = PersistentFileChooser::create (PersistentFileChooser::Kind::openProject, getAppProperties());
    // The chooser stays in a member so that it outlives this function. An empty URL loads nothing.
    openChooser->launch ([this] (const juce::File&, const juce::URL& url)
        {
            if (!url.isEmpty())
                loadProjectFile (url); },
        {});
}

// Each value is escaped before it is joined in, so that its own "&" or "=" is not read as a
// separator: "Q&A" becomes "Q%26A". Parsing the text as a URL undoes the escaping and toString
// applies it again, so nothing is escaped twice. The form address must not have a query of its
// own, because the first parameter is added with "?".
juce::String MenuBar::feedbackAddress (const juce::String& formAddress, const UserData& user)
{
    const auto escaped = [] (const juce::String& value)
    { return juce::URL::addEscapeChars (value, true); };

    const auto text = formAddress + "?firstname=" + escaped (StringHelper::fromUtf8 (user.firstName)) + "&email=" + escaped (StringHelper::fromUtf8 (user.email)) + "&computer=" + escaped (juce::SystemStats::getOperatingSystemName()) + "&version=" + escaped (Server::programVersion);

    // Written back as the browser receives it: parameters re-escaped, an empty one without "=".
    return juce::URL (text).toString (true);
}
