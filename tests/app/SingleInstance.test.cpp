/*
 * Checks how launches sharing a name agree on one running instance, using real sockets, threads
 * and a forked process. One claim becomes first and hears later launches through its callback on a
 * listening thread, while other claims end as handed over, refused or given up. HeardLaunches
 * carries what was heard back to the test thread, and InstanceInOtherProcess does the same through
 * a pipe for an instance that can be frozen. Some tests speak the socket protocol by hand, as
 * launch or as listener, to reach timings and answers that a normal claim would not produce. The
 * recorders are declared before the instances that call them, so they are destroyed after them.
 */
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using Role = SingleInstance::Role;
using namespace std::chrono_literals;

namespace
{
/** A name no other test or running program uses. */
std::string uniqueName()
{
    // The process id keeps test programs running side by side apart, and the counter separates
    // names within one program. It is atomic, so calls from several threads still get different
    // numbers, starting at 1.
    static std::atomic<int> counter{ 0 };
    return "melodrift-test-" + std::to_string (::getpid()) + "-" + std::to_string (++counter);
}

/** What the first instance heard, handed over from its listening thread. */
class HeardLaunches
{
public:
    std::function<bool (SingleInstance::HandOff)> recorder()
    {
        // Holds a pointer to this object, which must therefore outlive the instance given the
        // callback. Returning true tells the instance that the launch was accepted.
        return [this] (SingleInstance::HandOff launch)
        {
            const std::lock_guard<std::mutex> guard (lock);
            launches.push_back (launch);
            changed.notify_all();
            return true;
        };
    }

    std::vector<SingleInstance::HandOff> waitFor (size_t count)
    {
        std::unique_lock<std::mutex> guard (lock);
        // Gives up after ten seconds and returns whatever has arrived, so callers must check the
        // size themselves. A count of 0 is met at once and gives a snapshot of what was heard so
        // far.
        changed.wait_for (guard, std::chrono::seconds (10), [&]
            { return launches.size() >= count; });
        return launches;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<SingleInstance::HandOff> launches;
};

const SingleInstance::HandOff firstLaunch{ juce::File ("/home/user"), "" };
const SingleInstance::HandOff lateLaunch{ juce::File ("/tmp"), "late.mdrz" };

/** A launch with the command line is handed over under the name, and is all that was heard. */
void expectHandedOverAlone (const std::string& name, const juce::String& commandLine, HeardLaunches& heard)
{
    // The callback is empty because this claim is expected to hand over, not to listen. The size
    // check also catches launches recorded earlier, since waitFor returns everything heard and not
    // just the newest.
    SingleInstance launch (name);
    EXPECT_EQ (launch.claim ({ juce::File ("/tmp"), commandLine }, {}), Role::handedOver);
    const auto launches = heard.waitFor (1);
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0].commandLine, commandLine);
}

/** The name's address in the abstract namespace, for a socket of the test's own. */
std::pair<sockaddr_un, socklen_t> rawAddress (const std::string& name)
{
    // Zeroing the structure leaves the first byte of sun_path at 0, which is what marks an
    // abstract address on Linux. The name is copied in behind it and must leave room for that
    // byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy (name.begin(), name.end(), address.sun_path + 1);
    // The length has to end exactly with the name, because every byte it covers belongs to an
    // abstract address, trailing zeros included. A 5-character name gives the offset of sun_path
    // plus 1 plus 5.
    return { address, (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size()) };
}

/** A connection of the test's own to the listener under the name; -1 when none listens. */
int connectTo (const std::string& name)
{
    const auto connection = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const auto [address, length] = rawAddress (name);

    if (::connect (connection, reinterpret_cast<const sockaddr*> (&address), length) == 0)
        return connection;

    ::close (connection);
    return -1;
}

/**
    A first instance in a process of its own, which the test can freeze (SIGSTOP) and let go on
    as a user can. What it hears comes back to the test, a command line a line.
*/
class InstanceInOtherProcess
{
public:
    explicit InstanceInOtherProcess (const std::string& name)
    {
        // The heard pipe brings a ready character and then command lines from the child. The keep
        // pipe carries no data: closing the test's end is the signal to finish.
        int heardPipe[2], keepPipe[2];
        if (::pipe (heardPipe) != 0 || ::pipe (keepPipe) != 0 || (pid = ::fork()) < 0)
            return;

        // Each side closes the ends it does not use. A write end of the keep pipe left open in the
        // child would stop its read from ever seeing the end, and a write end of the heard pipe
        // left open here would make end() read forever.
        if (pid == 0)
        {
            ::close (heardPipe[0]);
            ::close (keepPipe[1]);
            run (name, heardPipe[1], keepPipe[0]);
        }

        ::close (heardPipe[1]);
        ::close (keepPipe[0]);
        heard = heardPipe[0];
        keep = keepPipe[1];

        // Blocks until the child's claim has returned, so the test starts with the name already
        // taken. A child that died first gives a read of 0 bytes, and running stays false.
        char ready = 0;
        running = ::read (heard, &ready, 1) == 1 && ready == '+';
    }

    ~InstanceInOtherProcess()
    {
        // keep is -1 when construction failed early or end() has already run, so the pipes and the
        // child are dealt with only once.
        if (keep >= 0)
            end();
    }

    bool isRunning() const { return running; }

    // Waits until the child has really stopped. Sending the signal alone would leave a moment in
    // which it could still answer a launch.
    void freeze() const
    {
        ::kill (pid, SIGSTOP);
        ::waitpid (pid, nullptr, WUNTRACED);
    }

    void goOn() const { ::kill (pid, SIGCONT); }

    /** Ends the instance (frozen or not); what it heard. */
    std::string end()
    {
        // A stopped child could not notice the closed pipe, and the read below would then block
        // without end.
        goOn();
        ::close (std::exchange (keep, -1));
        std::string heardLines;
        char buffer[256];

        // Reads until the child's exit closes its write end, so everything it reported is
        // included. Only then is the child reaped.
        for (ssize_t received; (received = ::read (heard, buffer, sizeof (buffer))) > 0;)
            heardLines.append (buffer, (size_t) received);

        ::close (heard);
        ::waitpid (pid, nullptr, 0);
        return heardLines;
    }

private:
    /** In the child: the instance, until the test closes its end of the keep pipe. */
    [[noreturn]] static void run (const std::string& name, int heardPipe, int keepPipe)
    {
        ::alarm (60);

        {
            // The enclosing braces destroy the instance before _exit, which runs no destructors
            // itself.
            SingleInstance instance (name);
            const auto role = instance.claim (firstLaunch, [heardPipe] (SingleInstance::HandOff launch)
                {
                    // A write that fails or falls short returns false, which declines the launch
                    // instead of claiming it was reported.
                    const auto line = launch.commandLine.toStdString() + "\n";
                    return ::write (heardPipe, line.data(), line.size()) == (ssize_t) line.size(); });
            const char ready = role == Role::first ? '+' : '-';
            // The test launches nothing until it has read this character, so it comes ahead of any
            // command line in the pipe.
            [[maybe_unused]] const auto written = ::write (heardPipe, &ready, 1);
            char ended = 0;
            [[maybe_unused]] const auto received = ::read (keepPipe, &ended, 1);
        }

        ::_exit (0);
    }

    pid_t pid = -1;
    int heard = -1;
    int keep = -1;
    bool running = false;
};
} // namespace

TEST (SingleInstance, LaterLaunchesHandTheirFolderAndCommandLineToTheFirst)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), Role::first);

    // The two bytes c3 a9 are one accented letter in UTF-8. Together with the quotes and the
    // space, they show that the text crosses the socket unchanged.
    const juce::String unicodePath = juce::CharPointer_UTF8 ("\"/tmp/Caf\xc3\xa9 film.mdrz\"");

    // The empty command line matters too: a launch without arguments must still be reported as a
    // launch.
    for (const auto& commandLine : { juce::String ("cut.mdrz"), unicodePath, juce::String() })
    {
        SingleInstance later (name);
        EXPECT_EQ (later.claim ({ juce::File ("/tmp/elsewhere"), commandLine }, {}), Role::handedOver);
    }

    // The recorder runs on another thread, so the test waits for the entries. Three are expected
    // and not four, as the first instance's own launch is not passed to its callback.
    const auto launches = heard.waitFor (3);
    ASSERT_EQ (launches.size(), 3u);
    EXPECT_EQ (launches[0].workingDirectory, juce::File ("/tmp/elsewhere"));
    EXPECT_EQ (launches[0].commandLine, "cut.mdrz");
    EXPECT_EQ (launches[1].commandLine, unicodePath);
    EXPECT_EQ (launches[2].commandLine, juce::String());
}

TEST (SingleInstance, OtherNamesRunApartAndAnEndedInstanceLeavesTheNameFree)
{
    const auto name = uniqueName();
    HeardLaunches heard;

    {
        SingleInstance first (name);
        ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), Role::first);

        SingleInstance otherDataFolder (uniqueName());
        EXPECT_EQ (otherDataFolder.claim (firstLaunch, {}), Role::first);
    }

    // Both earlier instances were destroyed at the end of the block, so this claim must find the
    // name free again.
    SingleInstance next (name);
    EXPECT_EQ (next.claim (firstLaunch, heard.recorder()), Role::first);
    EXPECT_TRUE (heard.waitFor (0).empty());
}

TEST (SingleInstance, LaunchesAtTheSameMomentMakeExactlyOneFirst)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    std::vector<std::unique_ptr<SingleInstance>> instances;
    std::vector<SingleInstance::Role> roles (6);
    std::vector<std::thread> launches;

    for (size_t i = 0; i < roles.size(); ++i)
        instances.push_back (std::make_unique<SingleInstance> (name));

    // Every claim gets the recorder, since any of them may turn out to be first. The index is
    // captured by value and each thread writes only its own element of roles, so the threads need
    // no lock.
    for (size_t i = 0; i < roles.size(); ++i)
        launches.emplace_back ([&, i]
            { roles[i] = instances[i]->claim ({ juce::File ("/tmp"), juce::String (i) + ".mdrz" }, heard.recorder()); });

    for (auto& launch : launches)
        launch.join();

    EXPECT_EQ (std::count (roles.begin(), roles.end(), Role::first), 1);
    // Of 6 launches one is first, which leaves 5 to be heard.
    EXPECT_EQ (heard.waitFor (roles.size() - 1).size(), roles.size() - 1);
}

TEST (SingleInstance, DropsWhatIsTooLongOrCarriesNoAbsoluteFolder)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), Role::first);

    SingleInstance tooLong (name);
    // The command line alone already has the maximum number of bytes, so with its folder the
    // message is over the limit.
    EXPECT_EQ (tooLong.claim ({ juce::File ("/tmp"), juce::String::repeatedString ("a", (int) SingleInstance::maximumMessageBytes) }, {}), Role::refused);

    // A raw message whose folder is relative, as no launch of the program would send it.
    const auto connection = connectTo (name);
    ASSERT_GE (connection, 0);
    // The explicit length keeps the zero byte that separates folder from command line: 5 + 1 + 8 =
    // 14. Without it the string would end after "films".
    const std::string relative ("films\0cut.mdrz", 14);
    ASSERT_EQ (::send (connection, relative.data(), relative.size(), MSG_NOSIGNAL), (ssize_t) relative.size());
    ::close (connection);

    // Then a good one, which is heard alone.
    expectHandedOverAlone (name, "kept.mdrz", heard);
}

TEST (SingleInstance, ALaunchMeetingAQuittingInstanceWaitsUntilItHasGoneAndThenRunsFirst)
{
    const auto name = uniqueName();
    HeardLaunches heardByFirst, heardByLater;
    auto first = std::make_unique<SingleInstance> (name);
    ASSERT_EQ (first->claim (firstLaunch, heardByFirst.recorder()), Role::first);
    first->stopTakingHandOffs();

    // Declared before the future, whose destructor waits for the claim to finish, so the instance
    // is still alive for as long as the other thread uses it.
    SingleInstance later (name);
    auto role = std::async (std::launch::async, [&]
        { return later.claim (lateLaunch, heardByLater.recorder()); });
    EXPECT_EQ (role.wait_for (300ms), std::future_status::timeout) << "ended while the quitting instance was there";

    first.reset();
    ASSERT_EQ (role.wait_for (10s), std::future_status::ready);
    EXPECT_EQ (role.get(), Role::first);
    EXPECT_TRUE (heardByFirst.waitFor (0).empty());

    // It is the instance now: the next launch is handed to it.
    expectHandedOverAlone (name, "next.mdrz", heardByLater);
}

TEST (SingleInstance, AQuitCalledOffTakesTheLaunchThatWaitedForItOnItsNextTry)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), Role::first);
    first.stopTakingHandOffs();

    SingleInstance later (name);
    auto role = std::async (std::launch::async, [&]
        { return later.claim (lateLaunch, {}); });
    ASSERT_EQ (role.wait_for (300ms), std::future_status::timeout) << "ended while the instance was quitting";
    EXPECT_TRUE (heard.waitFor (0).empty());

    // The waiting claim was given no callback: it is expected to end by handing over, now that the
    // instance listens again.
    first.takeHandOffsAgain();
    ASSERT_EQ (role.wait_for (10s), std::future_status::ready);
    EXPECT_EQ (role.get(), Role::handedOver);
    const auto launches = heard.waitFor (1);
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0].commandLine, lateLaunch.commandLine);
}

TEST (SingleInstance, AQuittingInstanceStillThereWhenTheWaitEndsMakesTheLaunchGiveUp)
{
    // It stopped taking hand-overs; or its callback could no longer act on one, which stops it
    // too; or it was destroyed with its name held until the process ends.
    enum class Quitting
    {
        stopped,
        declined,
        destroyed
    };

    for (const auto quitting : { Quitting::stopped, Quitting::declined, Quitting::destroyed })
    {
        SCOPED_TRACE ("case " + std::to_string ((int) quitting));
        std::atomic<int> offered{ 0 };
        const auto name = uniqueName();
        auto first = std::make_unique<SingleInstance> (name);
        // Counts how often the callback is asked and refuses only in the declined case.
        ASSERT_EQ (first->claim (firstLaunch, [&] (SingleInstance::HandOff)
                       { ++offered; return quitting != Quitting::declined; }),
            Role::first);
        // Keeps the name taken even after the destroyed case resets the instance. Otherwise the
        // later launch would become first there instead of giving up.
        first->holdNameUntilProcessEnds();

        if (quitting == Quitting::stopped)
            first->stopTakingHandOffs();

        if (quitting == Quitting::destroyed)
            first.reset();

        const auto started = std::chrono::steady_clock::now();
        SingleInstance later (name);
        EXPECT_EQ (later.claim (lateLaunch, {}, 200ms), Role::gaveUp);
        EXPECT_GE (std::chrono::steady_clock::now() - started, 200ms);
        // The declined case expects exactly one offer although the launch goes on waiting for 200
        // ms: after the refusal the callback must not be asked again.
        EXPECT_EQ (offered, quitting == Quitting::declined ? 1 : 0);
    }
}

TEST (SingleInstance, ALaunchTakenBeforeHandOffsStopHasReachedTheCallbackWhenTheyHave)
{
    const auto name = uniqueName();
    std::promise<void> reached;
    auto reachedFuture = reached.get_future();
    std::atomic<bool> finished{ false };
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, [&] (SingleInstance::HandOff)
                   {
                       // Lets the test call stopTakingHandOffs while the callback is still asleep.
                       // If that call returned without waiting for the callback, finished would
                       // still be false.
                       reached.set_value();
                       std::this_thread::sleep_for (200ms);
                       finished = true;
                       return true; }),
        Role::first);

    SingleInstance later (name);
    auto role = std::async (std::launch::async, [&]
        { return later.claim (lateLaunch, {}); });
    reachedFuture.wait();
    first.stopTakingHandOffs();
    EXPECT_TRUE (finished);
    EXPECT_EQ (role.get(), Role::handedOver);
}

TEST (SingleInstance, ALaunchThatGaveUpOnAFrozenInstanceIsNotCarriedOutWhenTheInstanceGoesOn)
{
    const auto name = uniqueName();
    InstanceInOtherProcess first (name);
    ASSERT_TRUE (first.isRunning());
    first.freeze();

    SingleInstance gaveUp (name);
    // The kernel can queue a connection for a stopped process, so this launch may already be
    // waiting there when the instance goes on.
    EXPECT_EQ (gaveUp.claim (lateLaunch, {}, 200ms), Role::gaveUp);

    first.goOn();
    SingleInstance next (name);
    EXPECT_EQ (next.claim ({ juce::File ("/tmp"), "next.mdrz" }, {}), Role::handedOver);
    // The abandoned launch must leave no trace, so "late.mdrz" is missing from the lines heard.
    EXPECT_EQ (first.end(), "next.mdrz\n");
}

TEST (SingleInstance, ALaunchIsActedOnOnlyOnceItHasReadThatItIsTaken)
{
    // By hand: a launch that reads its answer at once and closes, as one of an earlier version
    // does; one that closes with the answer unread, as one whose wait ends just then; one that
    // reads only once the instance has given up waiting for it and closed.
    struct Case
    {
        // The event to wait for before reading: POLLIN means an answer has come, POLLRDHUP that
        // the instance has closed its side.
        short waitFor;
        size_t reads;
        std::string answers;
        bool actedOn;
    };

    // Only the first case reads the "T" in time and is acted on. The second closes without reading
    // it. The third reads after the close and finds an "L" behind the "T", so its launch must not
    // be carried out.
    const Case cases[] = {
        { POLLIN, 1, "T", true },
        { POLLIN, 0, "", false },
        { POLLRDHUP, 2, "TL", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("answers read: " + c.answers);
        const auto name = uniqueName();
        HeardLaunches heard;
        SingleInstance first (name);
        ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), Role::first);

        const auto connection = connectTo (name);
        ASSERT_GE (connection, 0);
        // The length again keeps the zero byte: 4 + 1 + 11 = 16.
        const std::string message ("/tmp\0byHand.mdrz", 16);
        ASSERT_EQ (::send (connection, message.data(), message.size(), MSG_NOSIGNAL), (ssize_t) message.size());
        ::shutdown (connection, SHUT_WR);

        pollfd answered{ connection, c.waitFor, 0 };
        ASSERT_EQ (::poll (&answered, 1, 10000), 1);
        std::string answers (c.reads, '\0');
        // MSG_WAITALL collects the requested bytes or stops at the end of the stream. A failed
        // recv returns -1, which is raised to 0 because as a size it would be enormous.
        answers.resize ((size_t) std::max (::recv (connection, answers.data(), c.reads, MSG_WAITALL), ssize_t (0)));
        EXPECT_EQ (answers, c.answers);
        ::close (connection);

        // Served in turn: once the next launch is taken, the one by hand has been dealt with.
        SingleInstance next (name);
        EXPECT_EQ (next.claim ({ juce::File ("/tmp"), "next.mdrz" }, {}), Role::handedOver);
        juce::StringArray commandLines;

        for (const auto& launch : heard.waitFor (1))
            commandLines.add (launch.commandLine);

        EXPECT_EQ (commandLines, c.actedOn ? juce::StringArray ({ "byHand.mdrz", "next.mdrz" }) : juce::StringArray ({ "next.mdrz" }));
    }
}

TEST (SingleInstance, ListenersOfEarlierVersionsAreTakenAtTheirWord)
{
    // They read to the end, then close without a word (the first version, which had taken the
    // launch) or after one answer, with no last word to follow "taken".
    const std::pair<std::string, Role> cases[] = { { "", Role::handedOver }, { "T", Role::handedOver }, { "R", Role::refused } };

    for (const auto& [word, role] : cases)
    {
        SCOPED_TRACE ("word: " + word);
        const auto name = uniqueName();
        const auto listening = ::socket (AF_UNIX, SOCK_STREAM, 0);
        const auto [address, length] = rawAddress (name);
        // The stand-alone listener must be bound and listening before the claim starts, or the
        // claim would find the name free and become first.
        ASSERT_EQ (::bind (listening, reinterpret_cast<const sockaddr*> (&address), length), 0);
        ASSERT_EQ (::listen (listening, 1), 0);

        // The word is copied into a capture of its own, as C++17 does not let a lambda capture a
        // structured binding directly.
        auto reader = std::async (std::launch::async, [listening, word = word]
            {
                const auto connection = ::accept (listening, nullptr, nullptr);
                char buffer[256];
                // Ends only when the launch finishes sending, so the answer goes out after the
                // whole message has been read.
                while (::read (connection, buffer, sizeof (buffer)) > 0) {}
                ::send (connection, word.data(), word.size(), MSG_NOSIGNAL);
                ::close (connection); });

        SingleInstance later (name);
        EXPECT_EQ (later.claim (lateLaunch, {}, 300ms), role);
        reader.get();
        ::close (listening);
    }
}

TEST (SingleInstance, NameDependsOnTheDataFolder)
{
    // Launches in separate processes find each other by name alone, so two calls with the same
    // folder must agree.
    EXPECT_EQ (SingleInstance::nameFor (juce::File ("/home/a/.local/share")), SingleInstance::nameFor (juce::File ("/home/a/.local/share")));
    EXPECT_NE (SingleInstance::nameFor (juce::File ("/home/a/.local/share")), SingleInstance::nameFor (juce::File ("/tmp/test-data")));
}
