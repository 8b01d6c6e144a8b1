#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Moves and clicks the main mouse through a window's peer, as the window system would: the
    framework finds the component under the mouse, sends enter and exit, and routes the press and
    release, so hit-testing and mouse listeners take part as for a user.
*/
class MouseDriver
{
public:
    /** @param window  a component on the desktop (it has a peer). */
    explicit MouseDriver (juce::Component& window)
        : top (window)
    {
    }

    /** Moves to the point of the component (in its own coordinates) with no button held. */
    void moveTo (juce::Component& component, juce::Point<int> position)
    {
        send (component, position, juce::ModifierKeys());
    }

    /** Presses and releases the left button at the point of the component. */
    void click (juce::Component& component, juce::Point<int> position)
    {
        moveTo (component, position);
        send (component, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (component, position, juce::ModifierKeys());
    }

    /** Presses the left button at one point of the component, moves to the other with it held
        (first a tenth of the way, so that the drag begins near the press) and releases it there.
        Both points are taken where the component is at the press: the drag may move it. */
    void drag (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
    {
        const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
        const auto start = top.getLocalPoint (&component, from);
        const auto end = top.getLocalPoint (&component, to);
        moveTo (top, start);
        send (top, start, held);
        send (top, start + (end - start) / 10, held);
        send (top, end, held);
        send (top, end, juce::ModifierKeys());
    }

private:
    void send (juce::Component& component, juce::Point<int> position, juce::ModifierKeys modifiers)
    {
        auto* peer = top.getPeer();
        jassert (peer != nullptr);
        const auto inWindow = top.getLocalPoint (&component, position).toFloat();
        time += 50;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, modifiers, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& top;
    juce::int64 time = juce::Time::currentTimeMillis();
};
