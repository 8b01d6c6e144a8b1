#pragma once

#include "SpawnedProcess.h"
#include "X11Session.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/**
    A virtual X server of its own (Xvfb on a free display number, no network, no reset) with a
    compositing manager, so that translucent windows show as on a desktop; a program on it
    shares the screen and the keyboard with nobody. Ends both with the object.

    Input goes through xdotool, as a user's would. The framework's event loop waits for its X
    connection to have something to read, so an event that it took in with the reply to one of
    its own requests waits for the next event: a desktop brings one soon (the pointer moves, a
    clock ticks), a virtual display may never. A thread of the display's own therefore wakes
    the windows on it ten times a second.

    Thread: one thread at a time.
*/
class PrivateDisplay
{
public:
    /** Starts the server with one screen of the size; throws std::runtime_error when it cannot. */
    PrivateDisplay (int width, int height);
    ~PrivateDisplay();

    PrivateDisplay (const PrivateDisplay&) = delete;
    PrivateDisplay& operator= (const PrivateDisplay&) = delete;

    /** ":N" */
    const std::string& getName() const noexcept { return name; }
    X11Session& getSession() noexcept { return *session; }

    /** Runs xdotool with the arguments on this display; false when it failed. */
    bool xdotool (const std::vector<std::string>& arguments) const;

    /** Moves the pointer to the point and clicks the left button. */
    bool click (int x, int y) const;

    /** Types the text into the window that has the keyboard focus. */
    bool type (const std::string& text) const;

    /** Presses and releases a key combination ("Return", "ctrl+i"). */
    bool key (const std::string& keys) const;

private:
    void wakeWindowsUntilEnded();

    std::unique_ptr<SpawnedProcess> server;
    std::unique_ptr<SpawnedProcess> compositor;
    std::string name;
    std::unique_ptr<X11Session> session;

    /** The waker's own connection: the session belongs to the driving thread. */
    std::unique_ptr<X11Session> wakerSession;
    std::mutex wakerLock;
    std::condition_variable wakerEnding;
    bool ended = false;
    std::thread waker;
};
