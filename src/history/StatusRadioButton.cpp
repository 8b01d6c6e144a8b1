/*
 * Draws the row of dots and turns mouse positions into a choice. Painting and hit testing share
 * one geometry, which is recomputed from the height on each resize, so the dots react where they
 * are seen.
 */
#include "history/StatusRadioButton.h"

#include "ui/ColorProperties.h"

StatusRadioButton::StatusRadioButton()
    : statusColours ({ ColorProperties::red, ColorProperties::electricBlue, ColorProperties::yellow, ColorProperties::pink })
{
}

void StatusRadioButton::mouseDown (const juce::MouseEvent& event)
{
    chooseDotAt (event.position);
}

void StatusRadioButton::mouseDrag (const juce::MouseEvent& event)
{
    chooseDotAt (event.position);
}

void StatusRadioButton::paint (juce::Graphics& g)
{
    for (int i = 0; i < (int) statusColours.size(); ++i)
    {
        const auto dot = getDotBounds (i);
        g.setColour (statusColours[(size_t) i]);
        g.fillEllipse (dot);

        if (i == selectedStatus)
        {
            g.setColour (ColorProperties::white);
            g.drawEllipse (dot, 2.0f);
        }
    }
}

void StatusRadioButton::resized()
{
    const auto height = (float) getHeight();
    // Leaves 2 pixels above and below the dots. A height of 25 gives dots of 21 with gaps of 10.5,
    // starting at x = 16, 47.5, 79 and 110.5.
    dotSize = height - 4.0f;
    dotGap = dotSize / 2.0f;
    firstDotX = 16.0f;
    centreY = height / 2.0f;
}

juce::Rectangle<float> StatusRadioButton::getDotBounds (int index) const
{
    return { firstDotX + (float) index * (dotSize + dotGap), centreY - dotSize / 2.0f, dotSize, dotSize };
}

int StatusRadioButton::getDotAt (juce::Point<float> position) const
{
    for (int i = 0; i < (int) statusColours.size(); ++i)
        if (getDotBounds (i).contains (position))
            return i;

    return -1;
}

void StatusRadioButton::chooseDotAt (juce::Point<float> position)
{
    const auto index = getDotAt (position);
    // A drag sends many events over the same dot; only a change of status goes on to repaint and
    // notify.
    if (index < 0 || index == selectedStatus)
        return;

    // Set before the callback runs, so a listener that reads the selection sees the new one.
    selectedStatus = index;
    repaint();

    if (onStatusChange)
        onStatusChange (index, statusColours[(size_t) index]);
}
