#pragma once

#include "app/MainComponent.h"
#include "app/OnBoardingPage.h"

#include "services/DeploymentSettings.h"
#include "services/DirManager.h"
#include "services/Server.h"

#include "DemoUniverse.h"
#include "GuiTestSupport.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"

/** A main component over a fresh data folder, talking to the stand-in, shown in a window. The
    stand-in serves a generated Sound Universe when asked to, so that a login leads to the
    editing page. */
class MainComponentTest : public GuiTestSupport::DesktopTest
{
protected:
    static constexpr const char* cataloguePath = "api/v2/private/packages";

    explicit MainComponentTest (bool serveUniverse = false)
        : universe (serveUniverse ? std::make_unique<DemoUniverse> (DemoUniverse::generate (root.getChildFile ("universe"), {})) : nullptr)
    {
        DirManager::getInstance().setAppDataRoot (root.getChildFile ("data"));

        DeploymentSettings settings;
        settings.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (settings);

        main = std::make_unique<MainComponent> (*server, nullptr);
        window.setContentNonOwned (main.get(), true);
        window.setVisible (true);
    }

    ~MainComponentTest() override
    {
        window.clearContentComponent();
        main.reset();
        server.reset();
        DeploymentSettings::setCurrent ({});
        DirManager::getInstance().setAppDataRoot (DirManager::getDefaultAppDataRoot());
    }

    /** The catalogue fails after a while, so that a synchronisation runs meanwhile. */
    void holdFailingCatalogue()
    {
        StandInServer::PathFault fault;
        fault.status = 500;
        fault.delay = std::chrono::seconds (1);
        standIn.setPathFault (cataloguePath, fault);
    }

    /** The accepted login as the login page reports it, once the server knows the user. */
    void acceptLogin()
    {
        auto state = Server::LoginState{};
        server->askAuthentication (account.username, account.password, [&] (Server::LoginState s)
            { state = s; });
        ASSERT_EQ (state, Server::LoginState::LoggedIn);
        main->onLogin();
    }

    /** The accepted login with the held failing catalogue: the onboarding page shows. */
    void acceptLoginUntilTheCatalogueFails()
    {
        holdFailingCatalogue();
        acceptLogin();

        // The login's switch runs on the next turn of the loop, long before the catalogue fails;
        // waiting for the page instead may miss it on a loaded machine.
        GuiTestSupport::flushMessages();
        ASSERT_EQ (main->getShownPage(), &main->getOnBoardingPage());
    }

    juce::Component& menuBar() const
    {
        return *main->getChildComponent (0);
    }

    TemporaryFolder root;
    std::unique_ptr<DemoUniverse> universe;
    StandInServer::Account account = StandInServer::generateAccount();
    StandInServer standIn{ [this]
        {
            StandInServer::Options o;
            o.accounts = { account };

            if (universe != nullptr)
                o.serveUniverse (universe->getRoot().getFullPathName().toStdString());

            return o; }() };
    std::unique_ptr<Server> server = std::make_unique<Server>();
    juce::DocumentWindow window{ "Melodrift", juce::Colours::black, 0 };
    std::unique_ptr<MainComponent> main;
};
