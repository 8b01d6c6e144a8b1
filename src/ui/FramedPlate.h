#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framed plate of the transport and media buttons: a rounded card with a one-pixel frame. */
struct FramedPlate
{
    /** Fills the whole area in the frame colour, then its inside, one pixel in, in the state colour. */
    static void draw (juce::Graphics&, float width, float height, juce::Colour stateColour);

    /** The state colour of the transport and icon buttons; down wins over highlighted. */
    static juce::Colour getStateColour (bool isHighlighted, bool isDown);
};
