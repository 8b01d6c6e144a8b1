/*
 * Drives a recording menu bar through real desktop pop-up menus and a real file chooser, then
 * compares the calls it recorded with the expected ones. The fixture points the application data
 * at a temporary folder, builds the settings and the bar on top of it, and undoes this in reverse.
 * Menus and panels appear through the message loop, so a test triggers something, waits for the
 * window to exist, and then sends it keys or clicks. Pictures of the menus are written along the
 * way.
 */
#include "app/MenuBar.h"

#include "services/AppProperties.h"
#include "services/DirManager.h"
#include "ui/MenuBarLookAndFeel.h"

#include "DialogTestSupport.h"
#include "RecordingMenuBar.h"
#include "TemporaryFolder.h"

using namespace GuiTestSupport;
using namespace DialogTestSupport;

namespace
{
class MenuBarDesktopTest : public DialogTest
{
protected:
    MenuBarDesktopTest()
    {
        // DirManager is a shared singleton, so the data root is moved before the settings and the
        // bar are built, and the destructor has to put it back for later tests.
        DirManager::getInstance().setAppDataRoot (temp.getChildFile ("data"));
        settings = std::make_unique<AppProperties>();
        bar = std::make_unique<RecordingMenuBar> (settings.get(), &user);
    }

    ~MenuBarDesktopTest() override
    {
        // Dismissed menus leave the desktop through the message loop, so the loop runs until none
        // is showing; otherwise a menu could outlive the bar that opened it.
        juce::PopupMenu::dismissAllActiveMenus();
        runUntil ([]
            { return openMenus().isEmpty(); });
        // The bar was given a raw pointer to the settings, so it is destroyed before them.
        bar.reset();
        settings.reset();
        DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot());
    }

    /** The open pop-up menu windows, in the order they opened. */
    static juce::Array<juce::Component*> openMenus()
    {
        juce::Array<juce::Component*> menus;
        auto& desktop = juce::Desktop::getInstance();

        // JUCE names its pop-up windows "menu" and lists desktop components from back to front, so
        // a sub-menu comes after the menu it was opened from.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                menus.add (c);

        return menus;
    }

    void waitForMenus (int count)
    {
        ASSERT_TRUE (runUntil ([count]
            { return openMenus().size() == count; }));
    }

    /** The window with its open menus drawn over it, kept in the gallery. */
    static void writeWithMenus (juce::Component& window, const juce::String& name)
    {
        // Pop-up menus are desktop windows of their own and do not appear in a snapshot of the
        // window. Each is painted at its screen position minus the window's: a menu at (110, 112)
        // over a window at (100, 80) lands at (10, 32).
        const auto origin = window.getScreenPosition();
        writePng (paintImage (window.getWidth(), window.getHeight(), [&] (juce::Graphics& g)
                      {
                          g.drawImageAt (snapshot (window), 0, 0);
                          for (auto* menu : openMenus())
                          {
                              const auto at = menu->getScreenPosition() - origin;
                              g.drawImageAt (snapshot (*menu), at.x, at.y);
                          } }),
            name);
    }

    static void press (juce::Component& menu, int keyCode, int times = 1)
    {
        // The key goes straight to the menu component, so the test does not depend on the window
        // having keyboard focus.
        for (int i = 0; i < times; ++i)
            menu.keyPressed (juce::KeyPress (keyCode));
    }

    juce::FileChooserDialogBox* panel()
    {
        // Gives null while no chooser is visible, which is what waitForPanel polls on. The outer
        // cast is needed because the search returns a plain component.
        return dynamic_cast<juce::FileChooserDialogBox*> (findDesktopComponent ([] (juce::Component& c)
            { return dynamic_cast<juce::FileChooserDialogBox*> (&c) != nullptr && c.isVisible(); }));
    }

    void waitForPanel()
    {
        ASSERT_TRUE (runUntil ([this]
            { return panel() != nullptr; }));
    }

    // Declared first and therefore destroyed last, so the folder is still there while the settings
    // and the bar go.
    TemporaryFolder temp;
    std::unique_ptr<AppProperties> settings;
    UserData user;
    std::unique_ptr<RecordingMenuBar> bar;
};
} // namespace

TEST_F (MenuBarDesktopTest, InWindowMenuBarShowsTheMenusOnceEnabledAndRunsTheChosenEntries)
{
    // Two entries, so that picking the second one later proves the selection moved. The first also
    // carries an escaped space in its URL.
    settings->recentProjects = { "file:///projects/ads/Spot%2030s.mdrz", "file:///projects/Teaser.mdz" };

    TestWindow window ({ 100, 80, 900, 420 });
    MenuBarLookAndFeel menuLook;
    ASSERT_NE (bar->inWindowMenuBar, nullptr);
    // A reference cast throws if the component is of another type, so the test stops here rather
    // than going on with a bad pointer.
    auto& menuBar = dynamic_cast<juce::MenuBarComponent&> (*bar->inWindowMenuBar);
    menuBar.setLookAndFeel (&menuLook);
    menuBar.setBounds (0, 0, 900, 32);
    window.addAndMakeVisible (menuBar);

    // Looks for light text in the strip that six names of 74 pixels each would fill, 444 pixels in
    // total; a bar without menus stays at or below 200.
    const auto namesShown = [&menuBar]
    { return brightestChannelIn (snapshot (menuBar), { 0, 8, 74 * 6, 16 }) > 200; };

    snapshot (menuBar, "menu-bar-before-start");
    EXPECT_FALSE (namesShown()) << "no menus before the editing page";

    bar->enableMenus();
    ASSERT_TRUE (runUntil (namesShown));
    const auto barImage = snapshot (menuBar, "menu-bar");
    // The sixth slot starts at 74 * 5 = 370, so light pixels there mean the last name is drawn
    // too, not just the first few.
    EXPECT_GT (brightestChannelIn (barImage, { 74 * 5, 8, 74, 16 }), 200) << "six menus, the last one Help";

    // Every menu as the user sees it.
    const juce::StringArray names{ "file", "edit", "transport", "snapshots", "export", "help" };

    for (int index = 0; index < names.size(); ++index)
    {
        // The index follows the order of the names above. Each menu must be gone before the next
        // opens, or waitForMenus (1) could be satisfied by the old one.
        menuBar.showMenu (index);
        waitForMenus (1);
        writeWithMenus (window, "menu-" + names[index]);
        juce::PopupMenu::dismissAllActiveMenus();
        waitForMenus (0);
    }

    // The recent-projects sub-menu is the fourth selectable entry of the File menu.
    menuBar.showMenu (0);
    waitForMenus (1);
    // With the first entry already highlighted, three presses reach the fourth.
    press (*openMenus()[0], juce::KeyPress::downKey, 3);
    press (*openMenus()[0], juce::KeyPress::rightKey);
    waitForMenus (2);
    // The sub-menu opened last, so it is second in the list, after the File menu.
    auto* recentMenu = openMenus()[1];
    press (*recentMenu, juce::KeyPress::downKey); // the first entry is highlighted on opening
    writeWithMenus (window, "file-menu-with-recent-projects");

    press (*recentMenu, juce::KeyPress::returnKey);
    ASSERT_TRUE (runUntil ([this]
        { return bar->calls.size() == 1; }));
    // A recent project goes directly to the loader: no willPerformMenuAction is recorded, unlike
    // for the command item below.
    EXPECT_EQ (bar->calls, juce::StringArray ({ "loadProjectFile file:///projects/Teaser.mdz" }));

    // A command item goes through the command manager to the dispatch.
    bar->calls.clear();
    // Index 4 is the Export menu; three presses down again reach its fourth entry.
    menuBar.showMenu (4);
    waitForMenus (1);
    press (*openMenus()[0], juce::KeyPress::downKey, 3);
    press (*openMenus()[0], juce::KeyPress::returnKey);
    ASSERT_TRUE (runUntil ([this]
        { return bar->calls.size() == 2; }));
    EXPECT_EQ (bar->calls, juce::StringArray ({ "willPerformMenuAction", "exportAudio" }));

    // The menu bar belongs to the fixture and outlives this function, while menuLook is a local,
    // so it has to be detached before it is destroyed.
    menuBar.setLookAndFeel (nullptr);
}

TEST_F (MenuBarDesktopTest, OpenProjectLoadsTheChosenFileAndOpensNextTimeInItsFolder)
{
    const auto projects = temp.getChildFile ("projects");
    projects.createDirectory();
    const auto project = projects.getChildFile ("Spot.mdrz");
    project.replaceWithText ("{}");

    // Cancelled: nothing happens.
    EXPECT_TRUE (bar->performCommand ((int) MenuBar::CommandID::OpenProject));
    // performCommand returns before the chooser is up, so its result says nothing about the user's
    // choice.
    waitForPanel();
    click (*findButton (*panel(), "Cancel"));
    // The notice is recorded before the user decides, so a cancelled chooser leaves it without a
    // loadProjectFile after it.
    EXPECT_EQ (bar->calls, juce::StringArray ({ "willPerformMenuAction" }));

    // Chosen: the project is handed to the loader.
    bar->calls.clear();
    EXPECT_TRUE (bar->performCommand ((int) MenuBar::CommandID::OpenProject));
    waitForPanel();
    // The full path is entered as the file name, so the chooser need not be browsed to the folder
    // first.
    findChild<juce::FileBrowserComponent> (*panel())->setFileName (project.getFullPathName());
    click (*findButton (*panel(), "Open"));
    // The expected text is built through juce::URL as well, so escaping and path style match on
    // every platform.
    EXPECT_EQ (bar->calls, juce::StringArray ("willPerformMenuAction", "loadProjectFile " + juce::URL (project).toString (true)));

    // A new chooser starts in the folder the last one was left in.
    EXPECT_TRUE (bar->performCommand ((int) MenuBar::CommandID::OpenProject));
    waitForPanel();
    EXPECT_EQ (findChild<juce::FileBrowserComponent> (*panel())->getRoot(), projects);
    // Closes the last chooser before the fixture destroys the bar that opened it.
    click (*findButton (*panel(), "Cancel"));
}
