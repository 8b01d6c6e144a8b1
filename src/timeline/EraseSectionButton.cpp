/*
 * Draws a section's erase button from the section's current settings.
 */
#include "timeline/EraseSectionButton.h"

#include "timeline/SectionStyle.h"
#include "ui/ResourceIcon.h"

EraseSectionButton::EraseSectionButton (SectionSettings* sectionSettings)
    : juce::TextButton ("X", "X")
    , settings (sectionSettings)
    , icon (ResourceIcon::getImage ("cross_png"))
{
    setWantsKeyboardFocus (false);
}

void EraseSectionButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // Read at every paint, so a changed section type shows at the next repaint; settings must be
    // non-null and outlive the button.
    auto colour = SectionStyle::colourOf (settings->timeMarker.type);

    if (isHighlighted && !isDown)
        colour = colour.brighter (0.2f);

    g.setColour (colour);
    g.fillEllipse (0.0f, 0.0f, width, height);

    // The icon is a centred square sized from the height: a 40 by 40 button gives side 30 at
    // offset 5.
    const auto side = 0.75f * height;
    g.drawImage (icon, (int) ((width - side) * 0.5f), (int) ((height - side) * 0.5f), (int) side, (int) side, 0, 0, icon.getWidth(), icon.getHeight());
}
