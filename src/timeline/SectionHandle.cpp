/*
 * Draws one end of a section block as a coloured band with a white grip line. The line's path is
 * built on resize and kept for painting, while the band's colour is read from the section at each
 * paint, so a changed type shows at the next repaint.
 */
#include "timeline/SectionHandle.h"

#include "timeline/SectionStyle.h"
#include "ui/ColorProperties.h"

SectionHandle::SectionHandle (Side handleSide, SectionSettings* sectionSettings)
    : side (handleSide)
    , settings (sectionSettings)
{
    grip.setUsingNonZeroWinding (true);
    setInterceptsMouseClicks (false, false);
}

void SectionHandle::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // Wider than the handle, so only the rounded outer end of the band shows.
    const auto x = side == Side::start ? 1.5f : -9.5f;
    g.setColour (SectionStyle::outlineColourOf (settings->timeMarker.type));
    // At a width of 24 the start band runs from 1.5 to 33.5 and the end band from -9.5 to 22.5.
    g.fillRoundedRectangle (x, 1.5f, width + 8.0f, height - 3.0f, 8.0f);

    g.setColour (ColorProperties::white);
    g.strokePath (grip, juce::PathStrokeType (3.0f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

void SectionHandle::resized()
{
    const auto width = (double) getWidth();
    const auto height = (double) getHeight();
    grip.clear();
    // This thin closed outline, stroked 3 pixels wide in paint, comes out about 4 pixels wide.
    grip.addLineSegment ({ (float) (width * 0.5), (float) (height * 0.3), (float) (width * 0.5), (float) (height * 0.7) }, 1.0f);
}
