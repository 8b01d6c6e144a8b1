#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Ctrl+F (Command+F where there is a Command key) switches the window holding the component
    between full screen and its normal size; any other key, or the same letter with another
    modifier, passes on to the next listener. The switch goes through the window, not its
    native peer, so that the window hears of it even when its bounds stay (see SizeLimitedWindow).

    Listen with it on the content of a window (a juce::ResizableWindow), which it must not
    outlive. Message thread only.
*/
class FullScreenShortcut : public juce::KeyListener
{
public:
    explicit FullScreenShortcut (juce::Component& windowContent);

    /** Whether the key is the shortcut: exactly Ctrl or exactly Command, and F in either case. */
    static bool matches (const juce::KeyPress& key);

    /** Toggles full screen on the shortcut and consumes it; false without a window on the desktop. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    juce::Component& windowContent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullScreenShortcut)
};
