#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tabs of the history pop-up: the front tab is a blue plate with a white frame, the others are
    only their dimmed text. Hover and press are not drawn.
*/
class TabbedComponentLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TabbedComponentLookAndFeel() = default;

    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedComponentLookAndFeel)
};
