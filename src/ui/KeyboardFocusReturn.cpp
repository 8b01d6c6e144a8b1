// The framework's own connection to the X display tells where the keyboard focus is.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/KeyboardFocusReturn.h"

namespace
{
/** Whether a window of another program has the keyboard focus. Not the framework's foreground
    flag: the window that just closed takes it down with it. */
bool anotherProgramHasTheFocus()
{
    auto& windowSystem = *juce::XWindowSystem::getInstance();
    auto* display = windowSystem.getDisplay();

    if (display == nullptr)
        return false;

    auto& x11 = *juce::X11Symbols::getInstance();
    ::Window focused = 0;
    int revertTo = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x11.xGetInputFocus (display, &focused, &revertTo);
    }

    // Nobody's: the focus went back to the screen with the window that had it.
    if (focused == None || focused == PointerRoot || focused == x11.xRootWindow (display, x11.xDefaultScreen (display)))
        return false;

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (windowSystem.isParentWindowOf ((::Window) juce::ComponentPeer::getPeer (i)->getNativeHandle(), focused))
            return false;

    return true;
}
} // namespace

KeyboardFocusReturn::KeyboardFocusReturn (juce::Component* fallbackToUse)
    : holder (juce::Component::getCurrentlyFocusedComponent())
    , fallback (fallbackToUse)
{
}

void KeyboardFocusReturn::giveBack() const
{
    if (anotherProgramHasTheFocus())
        return;

    for (auto* target : { holder.getComponent(), fallback.getComponent() })
    {
        if (target == nullptr || !target->isShowing())
            continue;

        if (!target->isCurrentlyBlockedByAnotherModalComponent())
            target->grabKeyboardFocus();

        return;
    }
}
