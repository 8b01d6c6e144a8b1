#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

/**
    Keeps one running instance per user and data folder: the first launch listens on a local
    socket, and a later launch hands it its working folder and command line and then ends.

    The socket lives in Linux's abstract namespace (it vanishes with its process, so a crash
    leaves nothing behind) under a name made from the user id and the data folder: a user with
    another data folder (XDG_DATA_HOME) runs an instance of its own. Only launches by the same
    user are heard; what they send is bounded in size and time.

    Every launch heard is answered with one byte: taken, leaving or refused. "Taken" is acted on
    only once the launch has read it, and a last word follows: taken when the instance acted,
    leaving when it did not after all. So a launch that gave up (it closes its end) is never
    carried out later, however long the instance was held up. An instance that has begun to quit
    keeps the name until it is destroyed (or its process ends) but takes no more launches: a launch
    answered "leaving" tries again until the name is free (or the quit is called off) and then
    runs as the first.

    Thread: claim() on one thread, stopTakingHandOffs() and takeHandOffsAgain() on any; onHandOff
    runs on the listening thread, which the destructor stops and joins.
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
        first,      ///< this launch runs; later ones reach onHandOff
        handedOver, ///< another instance runs and has taken this launch's command line
        refused,    ///< the running instance could not read what this launch sent
        gaveUp      ///< an instance that quits, or does not answer, was still there when the wait ended
    };

    /** How long a launch waits for a quitting instance to go. */
    static constexpr std::chrono::milliseconds longestWait{ 30000 };

    /** name: the socket's name in the abstract namespace (see nameFor). */
    explicit SingleInstance (std::string name);
    ~SingleInstance();

    /**
        Hands thisLaunch to the instance that listens under the name, or becomes that instance
        and calls onHandOff for every later launch, once that launch has read that it is taken.
        onHandOff tells whether it took the launch: false when it can no longer act on one, which
        stops this instance taking hand-overs.
        A launch that meets a quitting instance waits up to patience (and the turn under way)
        for it to go. When no socket can be made this launch runs alone (first), without
        hearing of later ones.
    */
    Role claim (const HandOff& thisLaunch, std::function<bool (HandOff)> onHandOff, std::chrono::milliseconds patience = longestWait);

    /**
        From now on later launches are told to wait until this instance is destroyed. A launch
        taken before has reached onHandOff when this returns, so what onHandOff passes on from
        there runs ahead of whatever the caller does next.
    */
    void stopTakingHandOffs();

    /** Takes launches again after stopTakingHandOffs, once the quit is called off: a launch told
        meanwhile to wait is taken on its next try. */
    void takeHandOffsAgain();

    /**
        Keeps the name once this is destroyed, until the process ends: what the process does
        after (its last files written as its static objects go) is done before a later launch
        runs.
    */
    void holdNameUntilProcessEnds();

    /** The name for this user and data folder. */
    static std::string nameFor (const juce::File& dataRoot);

    /** Longest message heard, in bytes; a longer one is refused. */
    static constexpr size_t maximumMessageBytes = 64 * 1024;

private:
    /** A byte a listener answers a launch with; "taken" is followed by the last word. */
    enum class Answer : char
    {
        taken = 'T',
        leaving = 'L',
        refused = 'R'
    };

    /** The running instance's answer; nothing when none listens or none came in time. */
    std::optional<Answer> handOver (const HandOff& thisLaunch) const;
    static std::optional<Answer> readAnswer (int connection);
    bool listen();
    void serve();
    void answerOneLaunch (int connection);
    static bool sendAnswer (int connection, Answer answer);
    bool isTakingHandOffs();
    Answer takeHandOff (HandOff launch);

    const std::string name;
    std::function<bool (HandOff)> onHandOff;
    int listeningSocket = -1;
    int wakePipe[2] = { -1, -1 };
    std::thread listener;

    /** Held while a launch is taken and while hand-overs are stopped, so the two never cross. */
    std::mutex handOffLock;
    bool takingHandOffs = true;
    bool heldUntilExit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleInstance)
};
