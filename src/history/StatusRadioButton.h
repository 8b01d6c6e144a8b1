#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The snapshot dialog's row of four status colours, of which one is always chosen. Pressing on
    a dot, or dragging over it, chooses it. A status has no name: it is its index and its colour.
    Message thread only.
*/
class StatusRadioButton : public juce::Component
{
public:
    StatusRadioButton();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The square that dot index (0 to 3) is drawn in and answers clicks in. */
    juce::Rectangle<float> getDotBounds (int index) const;

    /** The first dot whose square holds the point (left and top edges inside, right and bottom
        edges outside), or -1: the test is on the square, not on the circle.
    */
    int getDotAt (juce::Point<float> position) const;

    /** Called with the index and colour of each newly chosen status. */
    std::function<void (int, juce::Colour)> onStatusChange;

    const std::array<juce::Colour, 4> statusColours;
    int selectedStatus = 0;

    float dotSize = 10.0f;
    float dotGap = 12.0f;
    float firstDotX = 0.0f;
    float centreY = 0.0f;

private:
    void chooseDotAt (juce::Point<float> position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusRadioButton)
};
