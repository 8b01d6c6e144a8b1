/*
 * Acts as the program's user by sending clicks and keys through the display and judging the result
 * from screen grabs and the list of open windows. Click positions are computed from the program's
 * own layout classes and the size of the grabbed screen, so they hold only while the window fills
 * that screen. readPage() and the pixel checks built on it share the last grab in screen, while
 * waitFor() does the polling for the waits. Input calls are chained with &&, so the first that
 * fails ends the sequence and makes the method return false.
 */
#include "ProgramUser.h"

#include "PrivateDisplay.h"
#include "SpawnedProcess.h"

#include "app/LoginPageLayout.h"
#include "app/MainComponent.h"
#include "editor/VideoAreaLayout.h"
#include "ui/ColorProperties.h"

#include <set>
#include <thread>

ProgramUser::ProgramUser (PrivateDisplay& displayToUse, SpawnedProcess& programToWatch)
    : display (displayToUse)
    , program (programToWatch)
{
}

// The condition is tested before the deadline, so it runs at least once even with a limit of zero.
// The clock is not consulted while the condition runs, so a slow one, such as a screen grab, can
// overrun the limit.
bool ProgramUser::waitFor (const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    return true;
}

ShownPage::Page ProgramUser::readPage()
{
    screen = display.getSession().grabScreen();
    return ShownPage::read (screen);
}

// An ended program also stops the wait, so the outcome of waitFor() does not tell whether the page
// came up. The page is therefore read once more, which also leaves in screen the very grab that
// the answer was based on.
bool ProgramUser::waitForPage (ShownPage::Page page, std::chrono::milliseconds limit)
{
    waitFor ([&]
        { return readPage() == page || !program.isRunning(); },
        limit);
    return readPage() == page;
}

bool ProgramUser::waitForWindow (const std::string& name, std::chrono::milliseconds limit)
{
    return waitFor ([&]
        { return !display.getSession().findWindows (name).empty(); },
        limit);
}

bool ProgramUser::waitForNoWindow (const std::string& name, std::chrono::milliseconds limit)
{
    return waitFor ([&]
        { return display.getSession().findWindows (name).empty(); },
        limit);
}

bool ProgramUser::waitForComposedMusic (std::chrono::milliseconds limit)
{
    // Without a video every section starts at 0 and only the last one shows.
    return waitFor ([this]
        { return countSectionColours() > 1; },
        limit);
}

// Looks at every second pixel in both directions of the screen's bottom quarter; on a screen 1080
// high that is from y = 810 down. Colours must match exactly, and the set counts each one once
// however many pixels or sections show it. A failed grab has no area and gives 0.
size_t ProgramUser::countSectionColours()
{
    readPage();
    const auto timeline = screen.getBounds().removeFromBottom (screen.getHeight() / 4);
    std::set<juce::uint32> seen;

    for (auto y = timeline.getY(); y < timeline.getBottom(); y += 2)
        for (auto x = timeline.getX(); x < timeline.getRight(); x += 2)
            for (const auto& colour : ColorProperties::sectionColors)
                if (screen.getPixelAt (x, y) == colour)
                    seen.insert (colour.getARGB());

    return seen.size();
}

bool ProgramUser::logIn (const std::string& username, const std::string& password)
{
    // Only the size is needed here, so an older grab will do; a new one is taken when none has
    // been made yet.
    const auto size = screen.isValid() ? screen.getBounds() : display.getSession().grabScreen().getBounds();
    const auto layout = LoginPageLayout::forSize (size.getWidth(), size.getHeight());
    // The layout's rows are relative to the card, so they are moved by the card's corner to become
    // screen positions.
    const auto field = [&] (LoginPageLayout::Row row)
    { return layout.rows[row].translated (layout.card.getX(), layout.card.getY()); };
    const auto email = field (LoginPageLayout::emailEditor);
    const auto secret = field (LoginPageLayout::passwordInput);

    // Left of the password field's eye button. What a field holds already (the e-mail of the
    // last login) is replaced.
    return display.click (email.getCentreX(), email.getCentreY()) && display.key ("ctrl+a") && display.type (username) && display.click (secret.getX() + 40, secret.getCentreY()) && display.key ("ctrl+a") && display.type (password) && display.key ("Return");
}

bool ProgramUser::chooseInFileDialog (const std::string& dialogName, const std::string& path)
{
    if (!waitForWindow (dialogName, std::chrono::seconds (10)))
        return false;

    // The dialog is 600 x 500 with its name box 63 pixels above its bottom edge. A path typed
    // there makes the first Return open its folder and keep its name; the second confirms. A
    // dialog that is not ready for input yet is given the path again.
    const auto size = display.getSession().grabScreen().getBounds();

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // Input that cannot be sent ends the whole attempt, as another try is meant only for a
        // dialog that ignored it. Vertically, 250 is half the dialog's height: on a screen 1080
        // high the click lands at 540 + 250 - 63 = 727.
        if (!(display.click (size.getCentreX(), size.getCentreY() + 250 - 63) && display.key ("ctrl+a") && display.type (path) && display.key ("Return") && display.key ("Return")))
            return false;

        // The program gives its main window the keyboard focus back itself.
        if (waitForNoWindow (dialogName, std::chrono::seconds (2)))
            return true;
    }

    return false;
}

bool ProgramUser::importVideo (const std::string& path)
{
    // The button is 40 pixels high, 16 from the selector's top and right edges.
    const auto size = display.getSession().grabScreen().getBounds();
    // The layout covers only the area below the menu bar, so the bar's height is taken off before
    // the calculation and added back to the result.
    const auto selector = VideoAreaLayout::forSize (size.getWidth(), size.getHeight() - MainComponent::menuBarHeight).mediaSelector.translated (0, MainComponent::menuBarHeight);
    // The button's middle is 16 + 40 / 2 = 36 pixels below the selector's top.
    return display.click (selector.getRight() - 40, selector.getY() + 36) && chooseInFileDialog (videoChooserName, path);
}

bool ProgramUser::openExportDialog()
{
    auto& session = display.getSession();
    // Counted before the click, since a count taken afterwards could already include the dialog
    // and the wait for a larger number would then run out.
    const auto before = session.getMappedTopLevelWindows().size();
    const auto size = session.grabScreen().getBounds();
    const auto button = VideoAreaLayout::forSize (size.getWidth(), size.getHeight() - MainComponent::menuBarHeight).exportButton.translated (0, MainComponent::menuBarHeight);

    return display.click (button.getCentreX(), button.getCentreY()) && waitFor ([&]
                                                                           { return session.getMappedTopLevelWindows().size() > before; },
                                                                           std::chrono::seconds (10));
}

// The window can be mapped before its content is painted, so the middle of the card's top edge is
// polled for its colour as well. Each of the two waits gets the full limit, so the call can take
// about twice as long.
bool ProgramUser::waitForDialog (int width, int height, std::chrono::milliseconds limit)
{
    const auto card = dialogCard (width, height);
    return waitForWindow (dialogWindowName, limit) && waitFor ([&]
                                                          { readPage(); return screen.getPixelAt (card.getCentreX(), card.getY()) == ColorProperties::deepBlue500; },
                                                          limit);
}

juce::Rectangle<int> ProgramUser::dialogCard (int width, int height) const
{
    return juce::Rectangle<int> (width, height).withCentre (display.getSession().grabScreen().getBounds().getCentre());
}

bool ProgramUser::closeMainWindow()
{
    const auto windows = display.getSession().findWindows (windowName);
    // With no window or several of that name there is no single one to ask, and nothing is sent.
    return windows.size() == 1 && display.getSession().requestClose (windows.front());
}
