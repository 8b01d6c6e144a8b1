/*
 * Sends key presses straight to the shortcut and checks both its answer and the window's
 * full-screen state. The window starts off the desktop, so a test that needs a native peer has to
 * show it first, and the other test relies on there being none.
 */
#include "app/FullScreenShortcut.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
using Mods = juce::ModifierKeys;

class FullScreenShortcutTest : public DesktopTest
{
protected:
    FullScreenShortcutTest()
    {
        window.setContentNonOwned (&content, false);
        window.setBounds (100, 100, 400, 300);
    }

    // The window does not own the content, and both it and the shortcut refer to it. Declared
    // first, the content is destroyed last.
    juce::Component content;
    juce::ResizableWindow window{ "window", false };
    FullScreenShortcut shortcut{ content };
};
} // namespace

TEST_F (FullScreenShortcutTest, CtrlFTogglesTheWindowAndOtherKeysPassOn)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool consumed;
    };

    // The 0x166 row guards against cutting the key code to a byte: 0x166 & 0xff is 0x66, which is
    // 'f'.
    const Case cases[] = {
        { "Ctrl+F", x11KeyPress ('f', Mods::ctrlModifier), true },
        { "Command+F", x11KeyPress ('f', Mods::commandModifier), true },
        { "Ctrl+F as an upper-case key code", juce::KeyPress ('F', Mods::ctrlModifier, 0), true },
        { "Ctrl+F while a mouse button is down", x11KeyPress ('f', Mods (Mods::ctrlModifier | Mods::leftButtonModifier)), true },
        { "Ctrl+Shift+F", x11KeyPress ('f', Mods (Mods::ctrlModifier | Mods::shiftModifier)), false },
        { "Ctrl+Alt+F", x11KeyPress ('f', Mods (Mods::ctrlModifier | Mods::altModifier)), false },
        { "F alone", x11KeyPress ('f'), false },
        { "Ctrl+G", x11KeyPress ('g', Mods::ctrlModifier), false },
        { "Ctrl and a key code beyond 255 whose low byte is F", juce::KeyPress (0x166, Mods::ctrlModifier, 0), false },
    };

    ScopedOnDesktop shown{ window };
    auto& peer = *window.getPeer();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto wasFullScreen = peer.isFullScreen();

        EXPECT_EQ (shortcut.keyPressed (c.key, &content), c.consumed);
        // A consumed key flips the state and a refused one keeps it. The four consumed rows go on,
        // off, on, off, so the refused rows start from a normal window.
        EXPECT_EQ (peer.isFullScreen(), c.consumed != wasFullScreen);
    }
}

TEST_F (FullScreenShortcutTest, WithoutAWindowTheKeyPassesOn)
{
    EXPECT_FALSE (shortcut.keyPressed (x11KeyPress ('f', Mods::ctrlModifier), &content));
}
