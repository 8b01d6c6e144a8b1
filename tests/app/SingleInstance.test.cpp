#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
/** A name no other test or running program uses. */
std::string uniqueName()
{
    static std::atomic<int> counter{ 0 };
    return "melodrift-test-" + std::to_string (::getpid()) + "-" + std::to_string (++counter);
}

/** What the first instance heard, handed over from its listening thread. */
class HeardLaunches
{
public:
    std::function<void (SingleInstance::HandOff)> recorder()
    {
        return [this] (SingleInstance::HandOff launch)
        {
            const std::lock_guard<std::mutex> guard (lock);
            launches.push_back (launch);
            changed.notify_all();
        };
    }

    std::vector<SingleInstance::HandOff> waitFor (size_t count)
    {
        std::unique_lock<std::mutex> guard (lock);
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
} // namespace

TEST (SingleInstance, LaterLaunchesHandTheirFolderAndCommandLineToTheFirst)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), SingleInstance::Role::first);

    const juce::String unicodePath = juce::CharPointer_UTF8 ("\"/tmp/Caf\xc3\xa9 film.mdrz\"");

    for (const auto& commandLine : { juce::String ("cut.mdrz"), unicodePath, juce::String() })
    {
        SingleInstance later (name);
        EXPECT_EQ (later.claim ({ juce::File ("/tmp/elsewhere"), commandLine }, {}), SingleInstance::Role::handedOver);
    }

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
        ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), SingleInstance::Role::first);

        SingleInstance otherDataFolder (uniqueName());
        EXPECT_EQ (otherDataFolder.claim (firstLaunch, {}), SingleInstance::Role::first);
    }

    SingleInstance next (name);
    EXPECT_EQ (next.claim (firstLaunch, heard.recorder()), SingleInstance::Role::first);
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

    for (size_t i = 0; i < roles.size(); ++i)
        launches.emplace_back ([&, i]
            { roles[i] = instances[i]->claim ({ juce::File ("/tmp"), juce::String (i) + ".mdrz" }, heard.recorder()); });

    for (auto& launch : launches)
        launch.join();

    EXPECT_EQ (std::count (roles.begin(), roles.end(), SingleInstance::Role::first), 1);
    EXPECT_EQ (heard.waitFor (roles.size() - 1).size(), roles.size() - 1);
}

TEST (SingleInstance, DropsWhatIsTooLongOrCarriesNoAbsoluteFolder)
{
    const auto name = uniqueName();
    HeardLaunches heard;
    SingleInstance first (name);
    ASSERT_EQ (first.claim (firstLaunch, heard.recorder()), SingleInstance::Role::first);

    SingleInstance tooLong (name);
    EXPECT_EQ (tooLong.claim ({ juce::File ("/tmp"), juce::String::repeatedString ("a", (int) SingleInstance::maximumMessageBytes) }, {}), SingleInstance::Role::handedOver);

    // A raw message whose folder is relative, as no launch of the program would send it.
    const auto connection = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy (name.begin(), name.end(), address.sun_path + 1);
    ASSERT_EQ (::connect (connection, reinterpret_cast<sockaddr*> (&address), (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size())), 0);
    const std::string relative ("films\0cut.mdrz", 14);
    ASSERT_EQ (::send (connection, relative.data(), relative.size(), MSG_NOSIGNAL), (ssize_t) relative.size());
    ::close (connection);

    // Then a good one, which is heard alone.
    SingleInstance good (name);
    EXPECT_EQ (good.claim ({ juce::File ("/tmp"), "kept.mdrz" }, {}), SingleInstance::Role::handedOver);

    const auto launches = heard.waitFor (1);
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0].commandLine, "kept.mdrz");
}

TEST (SingleInstance, NameDependsOnTheDataFolder)
{
    EXPECT_EQ (SingleInstance::nameFor (juce::File ("/home/a/.local/share")), SingleInstance::nameFor (juce::File ("/home/a/.local/share")));
    EXPECT_NE (SingleInstance::nameFor (juce::File ("/home/a/.local/share")), SingleInstance::nameFor (juce::File ("/tmp/test-data")));
}
