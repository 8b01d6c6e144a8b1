#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A resizable document window with the system's title bar, never smaller than its smallest
    size, of which the window manager is told whatever the program does to the window's bounds.

    On X11 the framework writes the window's size hints anew, with the position and size alone,
    whenever it places the window: on every move, resize or full-screen change the program makes,
    and when it makes the window's back buffer (at the first paint, and at the first after a few
    seconds without one). It puts the limits back only when it handles the display's report of a
    new geometry: until then, and for good when no report comes (the bounds unchanged), a window
    manager lets the user make the window smaller than its layouts allow. So each change of the
    bounds, each full-screen change made through setFullScreen and each paint that may follow a
    new back buffer is followed here by the limits written beside the placement.

    The limits are set here: a later setResizeLimits would reach the window manager only with
    the next change of the bounds. Message thread only.
*/
class SizeLimitedWindow : public juce::DocumentWindow
{
public:
    SizeLimitedWindow (const juce::String& name, juce::Colour backgroundColour, int minimumWidth, int minimumHeight);

    void moved() override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

private:
    void keepLimitsInSizeHints();

    /** The native window last painted, and when: a paint of another one, or after a pause, may
        come with a new back buffer. */
    void* paintedWindow = nullptr;
    juce::uint32 lastPaintTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SizeLimitedWindow)
};
