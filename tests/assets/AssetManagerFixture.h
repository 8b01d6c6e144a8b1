/*
 * Signs a client in to a loopback server and hands it to an asset manager rooted in a temporary
 * folder, so derived tests start with a working catalogue source. Construction publishes the
 * server's address in the deployment settings before the sign-in request. The tests then call
 * runInventory(), which turns the callback of loadAssets into a plain value.
 */
#pragma once

#include "AssetFixtures.h"
#include "RecordingAlert.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"
#include "assets/AssetManager.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <gtest/gtest.h>

/**
    An asset library over a fresh temporary root ("Assets" inside it), whose catalogue comes from
    a signed-in client of the loopback stand-in.
*/
class AssetManagerFixture : public ::testing::Test
{
protected:
    struct Inventory
    {
        bool ok = false;
        int downloadedPackages = -1;
        bool needsDownload = false;
        int calls = 0;
    };

    /* withAccount() reads account, which works because account is declared before standIn and is
       therefore already built. */
    explicit AssetManagerFixture (StandInServer::Options options = {})
        : standIn (withAccount (std::move (options)))
    {
        DeploymentSettings settings;
        settings.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (settings);

        auto state = Server::LoginState {};
        server.askAuthentication (account.username, account.password, [&] (Server::LoginState s) { state = s; });
        EXPECT_EQ (state, Server::LoginState::LoggedIn);
    }

    Inventory runInventory (AssetManager& assets)
    {
        Inventory result;
        /* The right-hand side reads the old count before the assignment. The check that follows
           requires the callback to have run once by the time loadAssets returns. */
        assets.loadAssets ([&] (bool ok, int downloaded, bool needsDownload)
                           { result = { ok, downloaded, needsDownload, result.calls + 1 }; });
        EXPECT_EQ (result.calls, 1);
        return result;
    }

    Inventory runInventory() { return runInventory (manager); }

    juce::File assetsFolder() const { return root.getChildFile ("Assets"); }

    void writeStoreFile (const std::string& relativePath, const std::string& content)
    {
        AssetFixtures::writeFile (assetsFolder().getChildFile (relativePath), content);
    }

    /* Declaration order matters: manager's initialiser uses root, server and alert, so they come
       first and are destroyed after it. */
    TemporaryFolder root;
    StandInServer::Account account = StandInServer::generateAccount();
    StandInServer standIn;
    Server server;
    RecordingAlert alert;
    AssetManager manager { assetsFolder().getFullPathName().toStdString(), &server, alert };

private:
    StandInServer::Options withAccount (StandInServer::Options options)
    {
        options.accounts.push_back (account);
        return options;
    }
};
