/*
 * Draws the play-head marker from a path that is rebuilt on resize and reused by paint. A new
 * shoulderRatio therefore shows only after the next resize.
 */
#include "timeline/Thumb.h"

#include "ui/ColorProperties.h"

namespace
{
constexpr float headHeight = 14.0f;
}

Thumb::Thumb()
{
    shape.setUsingNonZeroWinding (true);
    setInterceptsMouseClicks (false, false);
}

void Thumb::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::thumbColor);
    g.fillPath (shape);
    // At a width of 14 the line covers x 6 to 8, centred under the point at 7.
    g.fillRect ((int) ((float) getWidth() * 0.5f - 1.0f), 0, 2, getHeight());
}

void Thumb::resized()
{
    const auto width = (float) getWidth();
    shape.clear();
    shape.startNewSubPath (0.0f, 0.0f);
    shape.lineTo (width, 0.0f);
    shape.lineTo (width, headHeight * shoulderRatio);
    shape.lineTo (width / 2.0f, headHeight);
    shape.lineTo (0.0f, headHeight * shoulderRatio);
    shape.closeSubPath();
}
