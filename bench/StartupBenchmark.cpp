// startup_benchmark: the real program on a private virtual display against the loopback stand-in.
// Times, over several fresh runs, the launch up to the login page drawn on screen, and the sign-in
// (from the Return key) up to the editing page drawn, with the Sound Universe already on disk so
// that only the catalogue, the inventory and the loading of the samples stand between them.
//
// usage: taskset -c 0,1 startup_benchmark [--runs N]     (pinned to two cores, as CI runs)

#include "ApplicationRun.h"
#include "BenchmarkTiming.h"
#include "PrivateDisplay.h"
#include "ProgramUser.h"
#include "ServedUniverse.h"

#include <cstdlib>
#include <iostream>

#include <sched.h>
#include <unistd.h>

namespace
{
using Page = ShownPage::Page;
using Clock = std::chrono::steady_clock;

constexpr double goalSeconds = 1.0;

/** Seconds from start until the screen shows the page, grabbing as fast as the server answers. */
double secondsUntil (ProgramUser& user, Page page, Clock::time_point start)
{
    while (user.readPage() != page)
        if (Clock::now() - start > std::chrono::seconds (120))
            throw std::runtime_error (std::string ("no ") + ShownPage::describe (page));

    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** Processor seconds the process has used so far, all its threads together. */
double cpuSeconds (pid_t pid)
{
    const auto fields = juce::StringArray::fromTokens (juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString().fromLastOccurrenceOf (")", false, false), " ", "");
    // After the name: state is the first field, utime the 12th and stime the 13th.
    return (fields[12].getLargeIntValue() + fields[13].getLargeIntValue()) / (double) ::sysconf (_SC_CLK_TCK);
}

/** The cores this process may run on (taskset narrows them); its children inherit the set. */
double cpuCount()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    return ::sched_getaffinity (0, sizeof (set), &set) == 0 ? CPU_COUNT (&set) : 0;
}

void print (const char* name, double value)
{
    std::cout << name << "=" << value << std::endl;
}
} // namespace

int main (int argc, char** argv)
{
    const auto runs = argc == 3 && std::string (argv[1]) == "--runs" ? std::atoi (argv[2]) : 5;
    const juce::File folder (juce::File (MELODRIFT_BENCH_FOLDER).getChildFile ("startup"));
    folder.deleteRecursively();

    ServedUniverse served (folder);
    const auto& account = served.account;
    PrivateDisplay display (1280, 800);

    std::vector<double> toLogin, toEditing, cpuToLogin, cpuToEditing;

    for (int i = 0; i < runs; ++i)
    {
        ApplicationRun run (folder.getChildFile ("run" + juce::String (i)), juce::File (MELODRIFT_APP_EXECUTABLE), served.server.getBaseUrl());
        run.placeAssets (served.universe);

        const auto launched = Clock::now();
        run.launch (display);
        ProgramUser user (display, run.getProcess());
        const auto pid = run.getProcess().getPid();
        toLogin.push_back (secondsUntil (user, Page::login, launched));
        cpuToLogin.push_back (cpuSeconds (pid));

        if (!user.logIn (account.username, account.password))
            throw std::runtime_error ("cannot sign in");

        const auto signedIn = cpuSeconds (pid);
        toEditing.push_back (secondsUntil (user, Page::editing, Clock::now()));
        cpuToEditing.push_back (cpuSeconds (pid) - signedIn);
        user.closeMainWindow();
        run.getProcess().waitForExit (std::chrono::seconds (30));
    }

    print ("runs", runs);
    print ("cores", cpuCount());
    print ("launch_to_login_page_s", median (toLogin));
    print ("launch_to_login_page_slowest_s", *std::max_element (toLogin.begin(), toLogin.end()));
    print ("launch_to_login_page_cpu_s", median (cpuToLogin));
    print ("sign_in_to_editing_page_s", median (toEditing));
    print ("sign_in_to_editing_page_slowest_s", *std::max_element (toEditing.begin(), toEditing.end()));
    print ("sign_in_to_editing_page_cpu_s", median (cpuToEditing));
    print ("goal_s", goalSeconds);
    print ("launch_to_goal_ratio", median (toLogin) / goalSeconds);
    print ("sign_in_to_goal_ratio", median (toEditing) / goalSeconds);
    folder.deleteRecursively();
    return EXIT_SUCCESS;
}
