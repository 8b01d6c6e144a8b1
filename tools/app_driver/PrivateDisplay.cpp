/*
 * Brings up the server, then what connects to it by the name read from its pipe: the driving
 * session, the compositor and the waker's session. The waker thread then uses only its own
 * session, while input goes out through one xdotool process per action. Teardown stops the thread
 * first and the server last.
 */
#include "PrivateDisplay.h"

#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
/** Xvfb writes its display number, then a line end, once it accepts connections. */
std::string readDisplayNumber (int descriptor)
{
    std::string text;
    char c = 0;
    pollfd watched{ descriptor, POLLIN, 0 };

    // The ten seconds apply to each byte. A failed or ended read also stops the loop: "99" and a
    // line end give ":99", while nothing read is an error.
    while (::poll (&watched, 1, 10000) > 0 && ::read (descriptor, &c, 1) == 1 && c != '\n')
        text.push_back (c);

    if (text.empty())
        throw std::runtime_error ("the virtual X server did not start");

    return ":" + text;
}
} // namespace

PrivateDisplay::PrivateDisplay (int width, int height)
{
    int pipe[2] = { -1, -1 };
    if (::pipe2 (pipe, O_CLOEXEC) != 0)
        throw std::runtime_error ("cannot make a pipe");

    const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";

    try
    {
        server = std::make_unique<SpawnedProcess> (SpawnedProcess::Options{ { "Xvfb", "-displayfd", std::to_string (pipe[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset" }, {}, "/dev/null", pipe[1] });
        ::close (pipe[1]);
        // This process's write end is closed first, so a server that dies without writing gives
        // end of file at once, not a ten-second wait.
        name = readDisplayNumber (pipe[0]);
        ::close (pipe[0]);
    }
    catch (...)
    {
        ::close (pipe[0]);
        ::close (pipe[1]);
        throw;
    }

    session = std::make_unique<X11Session> (name);
    session->internWindowManagerAtoms();
    compositor = std::make_unique<SpawnedProcess> (SpawnedProcess::Options{ { "xcompmgr" }, { { "DISPLAY", name } }, "/dev/null" });
    wakerSession = std::make_unique<X11Session> (name);
    waker = std::thread ([this]
        { wakeWindowsUntilEnded(); });
}

PrivateDisplay::~PrivateDisplay()
{
    {
        // The flag changes under the lock so that the waker cannot miss the notification between
        // testing it and going to sleep.
        const std::lock_guard<std::mutex> hold (wakerLock);
        ended = true;
    }

    wakerEnding.notify_one();
    waker.join();
    wakerSession.reset();
    session.reset();
    compositor.reset();
    server.reset();
}

void PrivateDisplay::wakeWindowsUntilEnded()
{
    std::unique_lock<std::mutex> hold (wakerLock);

    // A timeout with ended still false starts another pass over the windows; the lock is held
    // during a pass, so the destructor waits for it to finish.
    while (!wakerEnding.wait_for (hold, std::chrono::milliseconds (100), [this]
        { return ended; }))
        for (const auto window : wakerSession->getMappedTopLevelWindows())
            wakerSession->wake (window);
}

bool PrivateDisplay::xdotool (const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command{ "xdotool" };
    command.insert (command.end(), arguments.begin(), arguments.end());

    SpawnedProcess tool ({ command, { { "DISPLAY", name } }, "/dev/null" });
    const auto ending = tool.waitForExit (std::chrono::seconds (30));
    // An empty ending, after thirty seconds, counts as failure.
    return ending && ending->isCleanExit();
}

bool PrivateDisplay::click (int x, int y) const
{
    // The server takes the move before the click; waiting for the move (--sync) would wait for
    // ever when the pointer is there already.
    return xdotool ({ "mousemove", std::to_string (x), std::to_string (y), "click", "1" });
}

bool PrivateDisplay::type (const std::string& text) const
{
    return xdotool ({ "type", "--delay", "2", text });
}

bool PrivateDisplay::key (const std::string& keys) const
{
    return xdotool ({ "key", keys });
}
