#include "ProgramUser.h"

#include "PrivateDisplay.h"
#include "SpawnedProcess.h"

#include "app/LoginPageLayout.h"

#include <thread>

ProgramUser::ProgramUser (PrivateDisplay& displayToUse, SpawnedProcess& programToWatch)
    : display (displayToUse)
    , program (programToWatch)
{
}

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

bool ProgramUser::logIn (const std::string& username, const std::string& password)
{
    const auto size = screen.isValid() ? screen.getBounds() : display.getSession().grabScreen().getBounds();
    const auto layout = LoginPageLayout::forSize (size.getWidth(), size.getHeight());
    const auto field = [&] (LoginPageLayout::Row row)
    { return layout.rows[row].translated (layout.card.getX(), layout.card.getY()); };
    const auto email = field (LoginPageLayout::emailEditor);
    const auto secret = field (LoginPageLayout::passwordInput);

    // Left of the password field's eye button.
    return display.click (email.getCentreX(), email.getCentreY()) && display.type (username) && display.click (secret.getX() + 40, secret.getCentreY()) && display.type (password) && display.key ("Return");
}

bool ProgramUser::closeMainWindow()
{
    const auto windows = display.getSession().findWindows (windowName);
    return windows.size() == 1 && display.getSession().requestClose (windows.front());
}
