// The size hints are written through the framework's own connection to the X display, in order
// with its own writes.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "app/SizeLimitedWindow.h"

#include <limits>

SizeLimitedWindow::SizeLimitedWindow (const juce::String& name, juce::Colour backgroundColour, int minimumWidth, int minimumHeight)
    : DocumentWindow (name, backgroundColour, DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    // The window's native peer takes the limits only after the last change of the bounds above.
    keepLimitsInSizeHints();
}

// The hints are mended before the content is laid out again, which may take a while.
void SizeLimitedWindow::moved()
{
    keepLimitsInSizeHints();
    DocumentWindow::moved();
}

void SizeLimitedWindow::resized()
{
    keepLimitsInSizeHints();
    DocumentWindow::resized();
}

void SizeLimitedWindow::paintOverChildren (juce::Graphics& g)
{
    DocumentWindow::paintOverChildren (g);

    // The framework lets a back buffer go after 3 s without a paint; a pause of a second is
    // checked, and no round trip to the display is made at the paints in between.
    constexpr juce::uint32 pause = 1000;
    const auto now = juce::Time::getMillisecondCounter();
    auto* peer = getPeer();
    auto* window = peer != nullptr ? peer->getNativeHandle() : nullptr;

    if (window != paintedWindow || now - lastPaintTime >= pause)
        keepLimitsInSizeHints();

    paintedWindow = window;
    lastPaintTime = now;
}

void SizeLimitedWindow::keepLimitsInSizeHints()
{
    auto& windowSystem = *juce::XWindowSystem::getInstance();
    auto* display = windowSystem.getDisplay();
    auto* peer = getPeer();

    if (display == nullptr || peer == nullptr || peer->getConstrainer() == nullptr)
        return;

    const auto window = (::Window) peer->getNativeHandle();
    XSizeHints placement{};
    long supplied = 0;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        if (XGetWMNormalHints (display, window, &placement, &supplied) != 0 && (placement.flags & PMinSize) != 0)
            return;
    }

    // The framework's own reckoning of the limits (its frame and scale taken off) replaces the
    // hints; the placement it wrote last goes back beside them, for a window manager that has
    // yet to place the window.
    windowSystem.updateConstraints (window);

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XSizeHints whole{};

    if (XGetWMNormalHints (display, window, &whole, &supplied) == 0)
        return;

    whole.flags |= placement.flags & (USPosition | USSize);
    whole.x = placement.x;
    whole.y = placement.y;
    whole.width = placement.width;
    whole.height = placement.height;
    XSetWMNormalHints (display, window, &whole);
}
