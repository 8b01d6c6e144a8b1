#pragma once

#include "StandInServer.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <gtest/gtest.h>

#include <memory>

/** The stand-in for the maker's server with a tester's account, and a client signed in to it:
    the client is the one the application's requests go through. */
struct SignedInServer
{
    SignedInServer()
    {
        DeploymentSettings deployment;
        deployment.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (deployment);

        auto state = Server::LoginState{};
        server->askAuthentication ("qa@example.com", "secret", [&state] (Server::LoginState s)
            { state = s; });
        EXPECT_EQ (state, Server::LoginState::LoggedIn);
    }

    static StandInServer::Options options()
    {
        StandInServer::Options result;
        result.accounts = { { "qa@example.com", "secret", "Q", "A", true } };
        return result;
    }

    /** Holds every audio log upload until the stand-in stops. */
    void holdAudioLogs() { standIn.setPathFault (audioLogPath, { 200, std::nullopt, -1, std::chrono::seconds (60), {} }); }

    static constexpr const char* audioLogPath = "api/v2/private/audiolog";

    StandInServer standIn{ options() };
    std::unique_ptr<Server> server = std::make_unique<Server>();
};
