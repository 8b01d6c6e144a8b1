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

void SizeLimitedWindow::moved()
{
    DocumentWindow::moved();
    keepLimitsInSizeHints();
}

void SizeLimitedWindow::resized()
{
    DocumentWindow::resized();
    keepLimitsInSizeHints();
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
