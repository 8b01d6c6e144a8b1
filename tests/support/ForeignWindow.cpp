// Kept apart from the framework's headers: the X11 headers define macros that clash with its names.

#include "ForeignWindow.h"

#include <X11/Xlib.h>

ForeignWindow::ForeignWindow()
{
    auto* connection = XOpenDisplay (nullptr);

    // Without a display both members keep their zero defaults, and the destructor and hasFocus do
    // nothing.
    if (connection == nullptr)
        return;

    const auto root = DefaultRootWindow (connection);
    window = XCreateSimpleWindow (connection, root, 0, 0, 200, 100, 0, 0, 0);
    XMapWindow (connection, window);
    // The server must have handled the mapping before the focus request, since X rejects focus on
    // a window that is not viewable.
    XSync (connection, False);
    XSetInputFocus (connection, window, RevertToPointerRoot, CurrentTime);
    XSync (connection, False);
    // Set last, so a non-null display also means that the window exists.
    display = connection;
}

ForeignWindow::~ForeignWindow()
{
    if (display == nullptr)
        return;

    auto* connection = static_cast<::Display*> (display);
    XDestroyWindow (connection, window);
    XCloseDisplay (connection);
}

bool ForeignWindow::hasFocus() const
{
    if (display == nullptr)
        return false;

    ::Window focused = 0;
    int revertTo = 0;
    XGetInputFocus (static_cast<::Display*> (display), &focused, &revertTo);
    return focused == window;
}
