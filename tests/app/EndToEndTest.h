#pragma once

#include "ApplicationRun.h"
#include "GuiTestSupport.h"
#include "PrivateDisplay.h"
#include "ProgramUser.h"
#include "ShownPage.h"
#include "StandInServer.h"

#include "DemoUniverse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

/**
    Base of the end-to-end suites: the real program on a private virtual display against the
    loopback stand-in serving a generated Sound Universe, in a run folder of the test's own
    (kept when the test failed), driven as a user would. Screenshots go to the gallery.
*/
class EndToEndTest : public ::testing::Test
{
protected:
    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 800;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = juce::File (MELODRIFT_E2E_FOLDER).getChildFile (info->name());
        folder.deleteRecursively();
        universe = std::make_unique<DemoUniverse> (DemoUniverse::generate (folder.getChildFile ("universe"), {}));
        display = std::make_unique<PrivateDisplay> (screenWidth, screenHeight);
    }

    void TearDown() override
    {
        // A failed test's run folder is kept for its output and data.
        if (!HasFailure())
            folder.deleteRecursively();
    }

    /** Serves the universe (with the catalogue changed by edit) to one account. */
    void serve (bool superUser, const std::function<nlohmann::json (nlohmann::json)>& edit = {})
    {
        using namespace std::chrono_literals;
        StandInServer::Options options;
        options.serveUniverse (universe->getRoot().getFullPathName().toStdString());
        options.maximumLifetime = 300s;

        if (edit)
            options.catalogue = edit (options.catalogue);

        account = StandInServer::generateAccount();
        account.isSuperUser = superUser;
        options.accounts = { account };
        server = std::make_unique<StandInServer> (options);
    }

    /** A fresh run folder against the server; launched separately. */
    ApplicationRun& prepareRun (const juce::String& name = "run")
    {
        run = std::make_unique<ApplicationRun> (folder.getChildFile (name), juce::File (MELODRIFT_APP_EXECUTABLE), server->getBaseUrl());
        return *run;
    }

    void launch (const std::vector<std::string>& arguments = {})
    {
        run->launch (*display, arguments);
        user = std::make_unique<ProgramUser> (*display, run->getProcess());
        ASSERT_TRUE (user->waitForPage (ShownPage::Page::login)) << "the login page did not appear; " << outputTail();
    }

    ShownPage::Page readPage() { return user->readPage(); }

    void logIn() { ASSERT_TRUE (user->logIn (account.username, account.password)); }

    void keepScreenshot (const juce::String& name)
    {
        GuiTestSupport::writePng (display->getSession().grabScreen(), name);
    }

    /** Closes the main window as a window manager would and expects the program to end cleanly. */
    void closeAndExpectCleanExit()
    {
        ASSERT_TRUE (user->closeMainWindow());
        expectCleanExit();
    }

    void expectCleanExit()
    {
        const auto ending = run->getProcess().waitForExit (std::chrono::seconds (60));
        ASSERT_TRUE (ending.has_value()) << "the program did not end";
        EXPECT_TRUE (ending->isCleanExit()) << ending->describe() << "; " << outputTail();
        EXPECT_EQ (run->getCrashReport(), juce::String());
    }

    /** Waits for the program's modal dialog of width x height, centred on the screen, until its
        card is drawn: the program is idle again. */
    bool waitForDialog (int width, int height) { return user->waitForDialog (width, height); }

    static juce::Rectangle<int> dialogCard (int width, int height)
    {
        return juce::Rectangle<int> (width, height).withCentre ({ screenWidth / 2, screenHeight / 2 });
    }

    juce::String outputTail() const
    {
        return "output: " + run->getOutputFile().loadFileAsString().getLastCharacters (2000);
    }

    juce::File folder;
    std::unique_ptr<DemoUniverse> universe;
    std::unique_ptr<PrivateDisplay> display;
    StandInServer::Account account;
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<ApplicationRun> run;
    std::unique_ptr<ProgramUser> user;
};
