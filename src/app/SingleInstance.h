#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <thread>

/**
    Keeps one running instance per user and data folder: the first launch listens on a local
    socket, and a later launch hands it its working folder and command line and then ends.

    The socket lives in Linux's abstract namespace (it vanishes with its process, so a crash
    leaves nothing behind) under a name made from the user id and the data folder: a user with
    another data folder (XDG_DATA_HOME) runs an instance of its own. Only launches by the same
    user are heard; what they send is bounded in size and time.

    Thread: claim() on the message thread; onHandOff runs on the listening thread, which the
    destructor stops and joins.
*/
class SingleInstance
{
public:
    /** What a launch hands to the running instance. */
    struct HandOff
    {
        juce::File workingDirectory;
        juce::String commandLine;
    };

    enum class Role
    {
        first,     ///< this launch runs; later ones reach onHandOff
        handedOver ///< another instance runs and has this launch's command line
    };

    /** name: the socket's name in the abstract namespace (see nameFor). */
    explicit SingleInstance (std::string name);
    ~SingleInstance();

    /**
        Hands thisLaunch to the instance that listens under the name, or becomes that instance
        and calls onHandOff for every later launch. When no socket can be made this launch runs
        alone (first), without hearing of later ones.
    */
    Role claim (const HandOff& thisLaunch, std::function<void (HandOff)> onHandOff);

    /** The name for this user and data folder. */
    static std::string nameFor (const juce::File& dataRoot);

    /** Longest message heard, in bytes; a longer one is dropped. */
    static constexpr size_t maximumMessageBytes = 64 * 1024;

private:
    bool handOver (const HandOff& thisLaunch) const;
    bool listen();
    void serve();
    void readOneLaunch (int connection) const;

    const std::string name;
    std::function<void (HandOff)> onHandOff;
    int listeningSocket = -1;
    int wakePipe[2] = { -1, -1 };
    std::thread listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstance)
};
