#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <string>
#include <vector>

/**
    A client of an X server that drives a running application from outside, as a window manager
    and a user would: finds its top-level windows by name, asks a window to close through the
    window-manager protocol (so the program runs its own quit path), and grabs the screen.

    The framework only takes part in the window-manager protocols whose atoms exist when its
    windows are made; on a bare virtual server none do, so the session creates them first.

    Thread: one thread at a time.
*/
class X11Session
{
public:
    /** Opens the display (":N"); throws std::runtime_error when it cannot. */
    explicit X11Session (const std::string& displayName);
    ~X11Session();

    X11Session (const X11Session&) = delete;
    X11Session& operator= (const X11Session&) = delete;

    /** Creates the window-manager atoms; they last as long as the server. */
    void internWindowManagerAtoms();

    /** The mapped top-level windows whose name is exactly name. */
    std::vector<unsigned long> findWindows (const std::string& name) const;

    /** The names of every mapped top-level window, in stacking order. */
    std::vector<std::string> getWindowNames() const;

    /** Where a top-level window lies on the screen; empty when it is gone. */
    juce::Rectangle<int> getBounds (unsigned long window) const;

    /** The smallest size the window asks the window manager to allow (0 x 0 when it sets none). */
    juce::Point<int> getMinimumSize (unsigned long window) const;

    /** The mapped top-level windows, in stacking order. */
    std::vector<unsigned long> getMappedTopLevelWindows() const;

    /** Where the top-level window lies on the screen (empty when it is gone). */
    juce::Rectangle<int> getWindowBounds (unsigned long window) const;

    /** Sends the window a message that no program acts on: its owner's event loop wakes and
        handles whatever it has read already. */
    void wake (unsigned long window);

    /** Sends the window-manager request to close the window (WM_DELETE_WINDOW). */
    bool requestClose (unsigned long window);

    /** The whole screen as it shows now. */
    juce::Image grabScreen() const;

private:
    std::string getWindowName (unsigned long window) const;

    /** Sends the window a 32-bit client message of the type (an atom name) with up to five values. */
    bool sendClientMessage (unsigned long window, const char* type, std::initializer_list<long> data);

    void* display = nullptr;
};
