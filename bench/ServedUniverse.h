#pragma once

#include "DemoUniverse.h"
#include "StandInServer.h"

/** What the benchmarks of the real program sign in to: a Sound Universe generated in the
    folder, served by the loopback stand-in with one account. */
class ServedUniverse
{
public:
    explicit ServedUniverse (const juce::File& folder)
        : universe (DemoUniverse::generate (folder.getChildFile ("universe"), {}))
        , account (StandInServer::generateAccount())
        , server (options())
    {
    }

    const DemoUniverse universe;
    const StandInServer::Account account;
    StandInServer server;

private:
    StandInServer::Options options() const
    {
        StandInServer::Options served;
        served.serveUniverse (universe.getRoot().getFullPathName().toStdString());
        served.accounts = { account };
        return served;
    }
};
