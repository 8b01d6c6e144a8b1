#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Gives the keyboard focus back once a pop-up or dialog in a window of its own has closed: to
    the component that held it when the pop-up opened, or to a fallback when that one no longer
    shows. A closing window leaves the focus with the display, which gives it to no window of the
    program unless a window manager steps in, and the program's keys would do nothing until a
    click.

    Nothing is taken while another modal component blocks the one to focus (that one holds the
    keys now), nor while another program has the focus. Message thread only.
*/
class KeyboardFocusReturn
{
public:
    /** Remembers the component that has the keyboard focus now. */
    explicit KeyboardFocusReturn (juce::Component* fallback = nullptr);

    void giveBack() const;

private:
    juce::Component::SafePointer<juce::Component> holder;
    juce::Component::SafePointer<juce::Component> fallback;
};
