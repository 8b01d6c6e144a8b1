// The real program on a private virtual display against the loopback stand-in, driven with
// xdotool as a user would, closed through the window manager's close request so that its own
// quit path runs. Screenshots go to the gallery.

#include "EndToEndTest.h"

#include "app/LoginPageLayout.h"
#include "app/MainComponent.h"
#include "app/OnBoardingPageLayout.h"
#include "editor/VideoAreaLayout.h"
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

#include <thread>

using Page = ShownPage::Page;
using namespace std::chrono_literals;

namespace
{
/** Packages' files that a run may find on disk or fail to download. */
const juce::String firstLoop = "101/A_drums_kick_1.wav";
const juce::String fxSample = "FX_900/fx_crash.wav";
const juce::String otherFxSample = "FX_900/fx_riser.wav";
const std::string fxAlertTitle = "Cannot fetch FX Sample";

const std::string cataloguePath = "api/v2/private/packages";
const std::string downloadAddressesPath = "api/v2/private/assets";
const std::string loginPath = "api/login_check";

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** FX packs without samples: each counts as a pack complete on disk. */
nlohmann::json withEmptyFxPacks (nlohmann::json catalogue, int count)
{
    for (int i = 1; i <= count; ++i)
        catalogue["fxPacks"].push_back ({ { "id", 900 + i }, { "name", "Empty FX " + std::to_string (i) }, { "state", true }, { "tempo", 120 } });

    return catalogue;
}

class ApplicationEndToEnd : public EndToEndTest
{
protected:
    /** Whether the onboarding page offers the new content: its "Update Now" button is drawn. */
    bool offersNewContent()
    {
        const auto button = OnBoardingPageLayout::forSize (screenWidth, screenHeight).updateNowButton;
        readPage();
        return GuiTestSupport::brightestChannelIn (user->getScreen(), button.reduced (button.getWidth() / 4, button.getHeight() / 4)) > 0x80;
    }

    /** The failed-files list opens in its window, and is drawn. */
    bool waitForErrorList()
    {
        return user->waitForWindow ("Alert") && ProgramUser::waitFor ([&]
                                                    { readPage(); return GuiTestSupport::brightestChannelIn (user->getScreen(), errorListOk()) > 0x80; },
                                                    60s);
    }

    void closeErrorList()
    {
        const auto ok = errorListOk();
        ASSERT_TRUE (display->click (ok.getCentreX(), ok.getCentreY()));
        EXPECT_TRUE (user->waitForNoWindow ("Alert"));
    }

    /** "Ok" of the 400 x 480 list centred on the window: 100 x 41 at ((400 - 216) / 2 + 116, 480 - 57). */
    static juce::Rectangle<int> errorListOk (juce::Rectangle<int> window = { screenWidth, screenHeight })
    {
        const auto list = juce::Rectangle<int> (400, 480).withCentre (window.getCentre());
        return { list.getX() + (400 - 216) / 2 + 116, list.getY() + 480 - 57, 100, 41 };
    }
};
} // namespace

TEST_F (ApplicationEndToEnd, SignsInSynchronisesAndReachesTheEditingPage)
{
    serve (false);
    prepareRun();
    launch();
    const auto windows = display->getSession().findWindows (ProgramUser::windowName);
    ASSERT_EQ (windows.size(), 1u);
    // The framework places the window anew at its first paint, its size hints without the
    // smallest size until the window writes it back once the paint is done.
    EXPECT_TRUE (ProgramUser::waitFor ([&]
        { return display->getSession().getMinimumSize (windows.front()) == juce::Point<int> (800, 600); },
        10s))
        << "smallest size " << display->getSession().getMinimumSize (windows.front()).toString();
    keepScreenshot ("login");

    logIn();
    ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();
    EXPECT_TRUE (run->getAssetsFolder().getChildFile (firstLoop).existsAsFile());
    keepScreenshot ("editing");

    // A second launch hands its command line over and ends; the first keeps running and says
    // that the project named is not there.
    const auto second = run->start (*display, { "project.mdrz" });
    const auto secondEnding = second->waitForExit (30s);
    ASSERT_TRUE (secondEnding.has_value());
    EXPECT_TRUE (secondEnding->isCleanExit()) << secondEnding->describe();
    EXPECT_TRUE (run->getProcess().isRunning());
    EXPECT_EQ (display->getSession().findWindows (ProgramUser::windowName).size(), 1u);
    EXPECT_TRUE (waitForDialog (400, 220)) << outputTail();

    closeAndExpectCleanExit();
}

TEST_F (ApplicationEndToEnd, ThePasswordEyeTellsOnHoverWhatAClickWillDo)
{
    serve (false);
    prepareRun();
    launch();

    const auto layout = LoginPageLayout::forSize (screenWidth, screenHeight);
    const auto field = layout.rows[LoginPageLayout::passwordInput].translated (layout.card.getX(), layout.card.getY());
    // The eye is 28 pixels wide, 8 from the field's right edge.
    const juce::Point<int> eye (field.getRight() - 22, field.getCentreY());
    auto& session = display->getSession();

    // The pointer comes to the eye from elsewhere and rests there; the tooltip's window as shown.
    const auto hoverTheEye = [&] (juce::Point<int> at)
    {
        const auto move = [&] (juce::Point<int> to)
        { return display->xdotool ({ "mousemove", std::to_string (to.x), std::to_string (to.y) }); };

        if (!(move ({ 10, 10 }) && user->waitForNoWindow ("tooltip", 10s) && move (at) && user->waitForWindow ("tooltip", 10s)))
            return juce::Image();

        const auto windows = session.findWindows ("tooltip");
        const auto bounds = windows.empty() ? juce::Rectangle<int>() : session.getBounds (windows.front());
        EXPECT_LT (bounds.getCentre().getDistanceFrom (at), 120) << "shown by the pointer, at " << bounds.toString();
        return bounds.isEmpty() ? juce::Image() : session.grabScreen().getClippedImage (bounds).createCopy();
    };

    const auto beforeClick = hoverTheEye (eye);
    ASSERT_TRUE (beforeClick.isValid()) << "no tooltip";
    keepScreenshot ("tooltip_show_password");

    // A tooltip shows only away from the last click.
    ASSERT_TRUE (display->click (eye.x, eye.y));
    const auto afterClick = hoverTheEye (eye + juce::Point<int> (3, 2));
    ASSERT_TRUE (afterClick.isValid()) << "no tooltip";
    keepScreenshot ("tooltip_hide_password");
    EXPECT_FALSE (sameImage (beforeClick, afterClick)) << "\"Show password\", then \"Hide password\"";

    closeAndExpectCleanExit();
}

TEST_F (ApplicationEndToEnd, KeysActRightAfterSignInAndAfterEachPopUpAndDialog)
{
    // A super user, whose Ctrl+K is the editing page's own key; Ctrl+I is a command of the window.
    serve (true);
    prepareRun();
    launch();
    logIn();
    ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();

    auto& session = display->getSession();
    const auto qaPanel = VideoAreaLayout::forSize (screenWidth, screenHeight - MainComponent::menuBarHeight).debugView.translated (0, MainComponent::menuBarHeight);
    const auto togglesQaPanel = [&]
    {
        const auto before = session.grabScreen().getClippedImage (qaPanel).createCopy();
        return display->key ("ctrl+k") && ProgramUser::waitFor ([&]
                                              { return !sameImage (before, session.grabScreen().getClippedImage (qaPanel)); },
                                              5s);
    };
    const auto windowCount = [&]
    { return session.getMappedTopLevelWindows().size(); };

    EXPECT_TRUE (togglesQaPanel()) << "the editing page has no keys after the sign-in";
    keepScreenshot ("keys_qa_panel");

    // The video chooser, a file dialog, opened and cancelled by keys.
    ASSERT_TRUE (display->key ("ctrl+i"));
    ASSERT_TRUE (user->waitForWindow (ProgramUser::videoChooserName, 10s)) << "no keys after the sign-in";
    ASSERT_TRUE (display->key ("Escape"));
    ASSERT_TRUE (user->waitForNoWindow (ProgramUser::videoChooserName, 10s));
    EXPECT_TRUE (togglesQaPanel()) << "no keys after the file dialog";

    // The history, a call-out pop-up, opened and closed by keys.
    const auto windows = windowCount();
    ASSERT_TRUE (display->key ("h"));
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        { return windowCount() > windows; },
        10s))
        << "no keys after the file dialog";
    ASSERT_TRUE (display->key ("Escape"));
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        { return windowCount() == windows; },
        10s));
    EXPECT_TRUE (togglesQaPanel()) << "no keys after the pop-up";

    // The "File" menu, opened with a click and closed by a key.
    ASSERT_TRUE (display->click (20, MainComponent::menuBarHeight / 2));
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        { return windowCount() > windows; },
        10s));
    ASSERT_TRUE (display->key ("Escape"));
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        { return windowCount() == windows; },
        10s));
    EXPECT_TRUE (togglesQaPanel()) << "no keys after the menu";

    closeAndExpectCleanExit();
}

TEST_F (ApplicationEndToEnd, CatalogueFailureBringsBackTheLoginPageWithItsAlert)
{
    serve (false);
    StandInServer::PathFault serverError;
    serverError.status = 500;
    server->setPathFault (cataloguePath, serverError);
    prepareRun();
    launch();
    logIn();

    ASSERT_TRUE (server->waitForArrivals (cataloguePath, 1, 60s));
    ASSERT_TRUE (user->waitForWindow ("Alert")) << outputTail();
    EXPECT_TRUE (user->waitForPage (Page::login)) << ShownPage::describe (readPage());
    keepScreenshot ("login_takes_longer");
    EXPECT_EQ (server->countRequests (downloadAddressesPath), 0);

    closeAndExpectCleanExit();
}

TEST_F (ApplicationEndToEnd, QuittingWhileTheCatalogueIsAwaitedWaitsForItsThread)
{
    serve (false);
    StandInServer::PathFault slowAnswer;
    slowAnswer.delay = 2s;
    server->setPathFault (cataloguePath, slowAnswer);
    prepareRun();
    launch();
    logIn();
    ASSERT_TRUE (server->waitForArrivals (cataloguePath, 1, 60s));

    closeAndExpectCleanExit();
    EXPECT_EQ (server->countRequests (cataloguePath), 1);
}

TEST_F (ApplicationEndToEnd, ALaunchWhileTheProgramQuitsWaitsForItToGoThenRunsWithItsProject)
{
    // The teardown waits for the sign-in, which the stand-in holds; the later one is answered at once.
    serve (false);
    StandInServer::PathFault heldLogin;
    heldLogin.delay = 2s;
    heldLogin.times = 1;
    server->setPathFault (loginPath, heldLogin);
    prepareRun().placeAssets (*universe);

    // A project whose video is not there: opening it asks for the video.
    ProjectData document;
    document.videoUrl = juce::URL (folder.getChildFile ("gone.mp4"));
    const auto project = folder.getChildFile ("Handed over.mdrz");
    ASSERT_TRUE (ProjectFile::save (project, document, {}).wasOk());

    launch();
    logIn();
    ASSERT_TRUE (server->waitForArrivals (loginPath, 1, 60s));
    ASSERT_TRUE (user->closeMainWindow());
    ASSERT_TRUE (user->waitForNoWindow (ProgramUser::windowName, 10s));
    ASSERT_TRUE (run->getProcess().isRunning()) << "the teardown ended before the second launch";

    const auto second = run->start (*display, { project.getFullPathName().toStdString() });
    ProgramUser secondUser (*display, *second);

    // Nothing of the second shows while the first is still there.
    bool shownBesideIt = false;
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        {
            shownBesideIt = shownBesideIt || !display->getSession().findWindows (ProgramUser::windowName).empty();
            return !run->getProcess().isRunning(); },
        60s));
    EXPECT_FALSE (shownBesideIt) << "the second launch ran beside the quitting one";
    expectCleanExit();
    ASSERT_TRUE (second->isRunning()) << "the second launch was handed to the instance that went";

    ASSERT_TRUE (secondUser.waitForPage (Page::login)) << outputTail();
    ASSERT_TRUE (secondUser.logIn (account.username, account.password));
    ASSERT_TRUE (secondUser.waitForDialog (400, 220)) << outputTail();
    keepScreenshot ("project_of_a_launch_during_the_quit");
    EXPECT_EQ (display->getSession().findWindows (ProgramUser::windowName).size(), 1u);

    // Cancel, then quit.
    const auto cancel = dialogCard (400, 220).getPosition() + juce::Point<int> (208 + 88, 165 + 20);
    ASSERT_TRUE (display->click (cancel.x, cancel.y));
    ASSERT_TRUE (secondUser.waitForNoWindow (ProgramUser::dialogWindowName, 10s));
    ASSERT_TRUE (secondUser.closeMainWindow());
    const auto ending = second->waitForExit (60s);
    ASSERT_TRUE (ending.has_value());
    EXPECT_TRUE (ending->isCleanExit()) << ending->describe() << "; " << outputTail();
    EXPECT_EQ (run->getCrashReport(), juce::String());
}

TEST_F (ApplicationEndToEnd, CompletePacksOnDiskDecideBetweenDownloadAndOffer)
{
    // The package lacks one file; the FX pack and the empty ones are complete.
    struct Case
    {
        int emptyFxPacks;
        bool offered;
    };

    for (const auto& c : { Case{ 8, false }, Case{ 9, true } })
    {
        SCOPED_TRACE ("complete packs: " + std::to_string (c.emptyFxPacks + 1));
        serve (false, [&c] (nlohmann::json catalogue)
            { return withEmptyFxPacks (std::move (catalogue), c.emptyFxPacks); });
        prepareRun ("run" + juce::String (c.emptyFxPacks));
        run->placeAssets (*universe, firstLoop);
        launch();
        logIn();
        ASSERT_TRUE (server->waitForArrivals (cataloguePath, 1, 60s));

        if (c.offered)
        {
            ASSERT_TRUE (ProgramUser::waitFor ([&]
                { return offersNewContent(); },
                60s))
                << ShownPage::describe (readPage());
            keepScreenshot ("new_content_offer");
            EXPECT_EQ (server->countRequests (downloadAddressesPath), 0);
        }
        else
        {
            ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();
            EXPECT_EQ (server->countRequests (downloadAddressesPath), 1);
            EXPECT_EQ (server->countRequests ("files/" + firstLoop.toStdString()), 1);
        }

        closeAndExpectCleanExit();
    }
}

TEST_F (ApplicationEndToEnd, SuperUserSeesTheFailedFilesAndTheCatalogueAlerts)
{
    // The FX samples that cannot be had are listed, and the loader's alert about each opens its box.
    serve (true);
    server->setFileFault (fxSample.toStdString(), StandInServer::FileFault::notFound);
    server->setFileFault (otherFxSample.toStdString(), StandInServer::FileFault::notFound);
    prepareRun();
    launch();
    logIn();

    ASSERT_TRUE (waitForErrorList()) << outputTail();
    std::this_thread::sleep_for (1s);
    EXPECT_TRUE (display->getSession().findWindows (fxAlertTitle).empty()) << "no box over the list";
    keepScreenshot ("failed_files");
    EXPECT_EQ (readPage(), Page::onBoarding);

    // The list follows the window it stands over, there and back.
    auto& session = display->getSession();
    const auto mainWindow = session.findWindows (ProgramUser::windowName);
    ASSERT_EQ (mainWindow.size(), 1u);

    for (const auto bounds : { juce::Rectangle<int> (150, 70, 1000, 700), juce::Rectangle<int> (screenWidth, screenHeight) })
    {
        const auto id = std::to_string (mainWindow.front());
        ASSERT_TRUE (display->xdotool ({ "windowsize", id, std::to_string (bounds.getWidth()), std::to_string (bounds.getHeight()) }));
        ASSERT_TRUE (display->xdotool ({ "windowmove", id, std::to_string (bounds.getX()), std::to_string (bounds.getY()) }));
        ASSERT_TRUE (ProgramUser::waitFor ([&]
            {
                const auto alert = session.findWindows ("Alert");
                return session.getWindowBounds (mainWindow.front()) == bounds && alert.size() == 1 && session.getWindowBounds (alert.front()) == bounds; },
            10s))
            << "the list's window lies at " << session.getWindowBounds (session.findWindows ("Alert").front()).toString();

        const auto ok = errorListOk (bounds);
        ASSERT_TRUE (ProgramUser::waitFor ([&]
            { readPage(); return GuiTestSupport::brightestChannelIn (user->getScreen(), ok.reduced (20, 10)) > 0x80; },
            10s));

        if (bounds.getX() > 0)
            keepScreenshot ("failed_files_moved");
    }

    // The boxes come after the list, one at a time.
    closeErrorList();
    EXPECT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage());

    for (int box = 0; box < 2; ++box)
    {
        ASSERT_TRUE (user->waitForWindow (fxAlertTitle)) << outputTail();
        std::this_thread::sleep_for (500ms);
        const auto boxes = session.findWindows (fxAlertTitle);
        ASSERT_EQ (boxes.size(), 1u) << "box " << box;

        if (box == 0)
            keepScreenshot ("cannot_fetch_fx_sample");

        // Its one button, 40 high, ends at 95 % of the box's height.
        const auto bounds = session.getWindowBounds (boxes.front());
        ASSERT_TRUE (display->click (bounds.getCentreX(), bounds.getY() + (int) (bounds.getHeight() * 0.95f) - 20));
        ASSERT_TRUE (ProgramUser::waitFor ([&]
            { const auto left = session.findWindows (fxAlertTitle); return left.empty() || left.front() != boxes.front(); },
            10s));
    }

    closeAndExpectCleanExit();
}

TEST_F (ApplicationEndToEnd, LibraryWithoutUsableSoundUniverseStaysOnTheOnboardingPage)
{
    // The only Sound Universe loses a loop: nothing is left to edit with.
    serve (true);
    server->setFileFault (firstLoop.toStdString(), StandInServer::FileFault::notFound);
    prepareRun();
    launch();
    logIn();

    ASSERT_TRUE (waitForErrorList()) << outputTail();
    closeErrorList();

    // Its status line stops animating once it says the packages are missing.
    juce::Image previous;
    ASSERT_TRUE (ProgramUser::waitFor ([&]
        {
            readPage();
            const auto settled = previous.isValid() && sameImage (previous, user->getScreen());
            previous = user->getScreen().createCopy();
            std::this_thread::sleep_for (300ms);
            return settled; },
        60s));

    EXPECT_EQ (readPage(), Page::onBoarding);
    const auto bar = OnBoardingPageLayout::forSize (screenWidth, screenHeight).progressBar;
    EXPECT_LT (GuiTestSupport::brightestChannelIn (user->getScreen(), bar), 0x60) << "no bar standing at 0 %";
    keepScreenshot ("missing_packages");
    closeAndExpectCleanExit();
}
