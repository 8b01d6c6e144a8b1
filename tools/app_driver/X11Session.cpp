// Kept apart from the header: the X11 headers define macros that clash with the framework's names.

#include "X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace
{
::Display* asDisplay (void* display)
{
    // The header holds the connection as void* so that it need not include the X11 headers.
    return static_cast<::Display*> (display);
}

/** The framework's windows may vanish between a query and the next request: not an error here. */
int ignoreError (::Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

X11Session::X11Session (const std::string& displayName)
    : display (XOpenDisplay (displayName.c_str()))
{
    if (display == nullptr)
        throw std::runtime_error ("cannot open display " + displayName);

    // Xlib's default handler ends the process on a protocol error. The replacement applies to the
    // whole process, not just this connection, so failures show only in the return values of the
    // calls.
    XSetErrorHandler (ignoreError);
}

X11Session::~X11Session()
{
    XCloseDisplay (asDisplay (display));
}

void X11Session::internWindowManagerAtoms()
{
    // False for "only if it exists" makes the server create an atom that is not there yet. This
    // has to happen before the program makes its windows.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS" })
        XInternAtom (asDisplay (display), name, False);

    XSync (asDisplay (display), False);
}

// Lists the root's direct children, which the server returns from bottom to top. Windows that are
// not viewable are left out, as are those that vanish before their attributes can be read.
std::vector<unsigned long> X11Session::getMappedTopLevelWindows() const
{
    auto* d = asDisplay (display);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<unsigned long> windows;

    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};

        if (XGetWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            windows.push_back (children[i]);
    }

    if (children != nullptr)
        XFree (children);

    return windows;
}

juce::Rectangle<int> X11Session::getWindowBounds (unsigned long window) const
{
    auto* d = asDisplay (display);
    XWindowAttributes attributes{};
    ::Window child = 0;
    int x = 0, y = 0;

    // Translates the window's inner origin to the root, whereas getBounds() reports the outer
    // corner of its border. With a border of 2 at 100, 50 this gives 102, 52; without a border
    // both agree.
    if (XGetWindowAttributes (d, window, &attributes) == 0 || XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, attributes.width, attributes.height };
}

std::string X11Session::getWindowName (unsigned long window) const
{
    auto* d = asDisplay (display);

    // The framework writes its titles as UTF-8 text, which XFetchName does not read.
    for (const auto property : { XInternAtom (d, "_NET_WM_NAME", False), (Atom) XA_WM_NAME })
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string name;

        // The length 1024 counts 32-bit units, so up to 4096 bytes of a title are read. Format 8
        // means the property holds bytes; anything else is not taken as text.
        if (XGetWindowProperty (d, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &items, &remaining, &data) == Success && data != nullptr && format == 8)
            name.assign (reinterpret_cast<const char*> (data), items);

        // Freed on every pass, including when the format was refused.
        if (data != nullptr)
            XFree (data);

        // A missing or empty UTF-8 title falls through to the older WM_NAME property.
        if (!name.empty())
            return name;
    }

    return {};
}

std::vector<unsigned long> X11Session::findWindows (const std::string& name) const
{
    std::vector<unsigned long> found;

    for (const auto window : getMappedTopLevelWindows())
        if (getWindowName (window) == name)
            found.push_back (window);

    return found;
}

std::vector<std::string> X11Session::getWindowNames() const
{
    std::vector<std::string> names;

    // A window without a title adds an empty string, so the list has an entry for every window
    // found.
    for (const auto window : getMappedTopLevelWindows())
        names.push_back (getWindowName (window));

    return names;
}

juce::Rectangle<int> X11Session::getBounds (unsigned long window) const
{
    XWindowAttributes attributes{};

    if (XGetWindowAttributes (asDisplay (display), window, &attributes) == 0)
        return {};

    return { attributes.x, attributes.y, attributes.width, attributes.height };
}

juce::Point<int> X11Session::getMinimumSize (unsigned long window) const
{
    XSizeHints hints{};
    long supplied = 0;

    // The hints may exist without a minimum size; the flag tells whether those two fields were
    // set.
    if (XGetWMNormalHints (asDisplay (display), window, &hints, &supplied) == 0 || (hints.flags & PMinSize) == 0)
        return {};

    return { hints.min_width, hints.min_height };
}

void X11Session::wake (unsigned long window)
{
    sendClientMessage (window, "MELODRIFT_DRIVER_WAKE", {});
    // Xlib buffers requests, so without the flush the message could stay here until some later
    // call. Unlike XSync, this does not wait for the server.
    XFlush (asDisplay (display));
}

bool X11Session::requestClose (unsigned long window)
{
    // WM_PROTOCOLS messages carry the protocol's atom first and a timestamp second. A true result
    // means the event was sent, not that the window has closed; the program decides that itself.
    const auto sent = sendClientMessage (window, "WM_PROTOCOLS", { (long) XInternAtom (asDisplay (display), "WM_DELETE_WINDOW", False), CurrentTime });
    XSync (asDisplay (display), False);
    return sent;
}

bool X11Session::sendClientMessage (unsigned long window, const char* type, std::initializer_list<long> data)
{
    auto* d = asDisplay (display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (d, type, False);
    event.xclient.format = 32;
    // The event has room for five longs and this copy does not check the count, so callers must
    // keep to that. Values not given stay 0 from the initialisation above.
    std::copy (data.begin(), data.end(), event.xclient.data.l);
    // With an empty event mask, the server delivers the event to the client that created the
    // window.
    return XSendEvent (d, window, False, NoEventMask, &event) != 0;
}

juce::Image X11Session::grabScreen() const
{
    auto* d = asDisplay (display);
    const auto root = DefaultRootWindow (d);
    XWindowAttributes attributes{};
    XGetWindowAttributes (d, root, &attributes);

    auto* grabbed = XGetImage (d, root, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height, AllPlanes, ZPixmap);
    if (grabbed == nullptr)
        return {};

    // The image is not cleared first, because the loops below write every pixel.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        // Pixels in this layout can be read straight from memory; others go through the slower
        // XGetPixel.
        const auto direct = grabbed->bits_per_pixel == 32 && grabbed->byte_order == LSBFirst;

        for (int y = 0; y < attributes.height; ++y)
        {
            // Rows are found by bytes_per_line, as they may be padded beyond the visible width.
            const auto* row = reinterpret_cast<const uint32_t*> (grabbed->data + (size_t) y * (size_t) grabbed->bytes_per_line);

            for (int x = 0; x < attributes.width; ++x)
            {
                const auto value = direct ? row[x] : (uint32_t) XGetPixel (grabbed, x, y);
                // The value is taken as red, green and blue from the high byte down: 0x336699
                // gives 51, 102 and 153.
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value >> 16) & 0xff), (juce::uint8) ((value >> 8) & 0xff), (juce::uint8) (value & 0xff)));
            }
        }
    }

    XDestroyImage (grabbed);
    return image;
}
