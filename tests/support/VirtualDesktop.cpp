// Kept apart from GuiTestSupport.h: the X11 headers define macros that clash with the framework's names.

// The framework's own connection to the display counts its requests and reads its windows' hints.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "GuiTestSupport.h"

#include <X11/Xlib.h>

namespace GuiTestSupport
{
namespace
{
    // What the framework installs for a standalone application: a request on a window the server
    // has already destroyed (a focus query racing a closing window) is not worth dying for.
    int ignoreError (::Display*, XErrorEvent*) { return 0; }
} // namespace

VirtualDesktop::VirtualDesktop()
    : previousErrorHandler (reinterpret_cast<void*> (XSetErrorHandler (ignoreError)))
{
    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return;

    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (connection, name, False);

    XSync (connection, False);
    display = connection;
}

unsigned long displayRequestCount()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return 0;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return XNextRequest (display);
}

SizeHints readSizeHints (const juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* peer = window.getPeer();

    if (display == nullptr || peer == nullptr)
        return {};

    XSizeHints hints{};
    long supplied = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        if (XGetWMNormalHints (display, (::Window) peer->getNativeHandle(), &hints, &supplied) == 0)
            return {};
    }

    SizeHints read;

    if ((hints.flags & PMinSize) != 0)
        read.minimum = { hints.min_width, hints.min_height };

    if ((hints.flags & (USPosition | USSize)) == (USPosition | USSize))
        read.placement = juce::Rectangle<int> (hints.x, hints.y, hints.width, hints.height);

    return read;
}

VirtualDesktop::~VirtualDesktop()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<::Display*> (display));

    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousErrorHandler));
}
} // namespace GuiTestSupport
