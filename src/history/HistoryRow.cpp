/*
 * Splits drawing a row into two steps: describe works out the text and positions without drawing,
 * and paint puts them on screen. Both lists share it, so their rows look alike.
 */
#include "history/HistoryRow.h"

#include "project/HistoryAction.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace HistoryRow
{
Content describe (const HistoryAction& entry, PackageLookup* assets, bool isSnapshot, int height)
{
    Content content;
    content.textX = 8;
    content.text = entry.getText (assets, isSnapshot);

    if (isSnapshot)
    {
        // The dot is centred vertically: in a row 33 high its top is at 16.5 - 10.5 = 6. The text
        // then starts at 8 + 21 + 8 = 37.
        content.dot = juce::Rectangle<float> (8.0f, (float) height / 2.0f - 10.5f, 21.0f, 21.0f);
        content.dotColour = entry.colour;
        content.textX = 37;
    }

    return content;
}

void paint (juce::Graphics& g, const HistoryAction* entry, PackageLookup* assets, bool isSnapshot, int width, int height, bool selected)
{
    g.fillAll (selected ? ColorProperties::electricBlue : juce::Colours::transparentBlack);

    // The band is already painted, so a row without an entry still clears or highlights its area.
    if (entry == nullptr)
        return;

    const auto content = describe (*entry, assets, isSnapshot, height);

    if (content.dot.has_value())
    {
        g.setColour (content.dotColour);
        g.fillEllipse (*content.dot);
        g.setColour (ColorProperties::white);
        g.drawEllipse (*content.dot, 1.0f);
    }

    g.setColour (ColorProperties::white);
    g.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    g.drawText (content.text, content.textX, 0, width - content.textX, height, juce::Justification::centredLeft, true);
}
} // namespace HistoryRow
