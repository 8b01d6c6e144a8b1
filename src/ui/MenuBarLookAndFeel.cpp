/*
 * Paints menus in two stages: a ground and panel for the whole menu, then each item over it. The
 * item sizes returned here and the 3 px inset used when drawing belong together, since a
 * separator's height is exactly used up by that inset.
 */
#include "ui/MenuBarLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

void MenuBarLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Has to come first: the panel leaves the corners and a 2 px rim uncovered and is itself
    // slightly translucent.
    fillOpaqueMenuGround (g);
    g.setColour (ColorProperties::deepBlue500.withAlpha (0.95f));
    g.fillRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0), 8.0f);
}

void MenuBarLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    // A 200 by 30 item leaves 194 by 24 for its plate. A separator 6 high leaves no height, yet
    // its centre is still the middle of the row, where the line goes. The jmax calls keep smaller
    // areas from going negative.
    const juce::Rectangle<float> r ((float) area.getX() + 3.0f, (float) area.getY() + 3.0f, (float) juce::jmax (area.getWidth() - 6, 0), (float) juce::jmax (area.getHeight() - 6, 0));
    const auto cy = r.getCentreY();
    const auto right = r.getRight();

    if (item.isSeparator)
    {
        g.setColour (ColorProperties::deepBlue900);
        g.drawLine (r.getX() + 3.0f, cy, right - 3.0f, cy, 1.0f);
        return;
    }

    // A disabled item gets no plate even under the pointer.
    if (isHighlighted && item.isEnabled)
    {
        g.setColour (ColorProperties::electricBlue);
        g.fillRoundedRectangle (r, 8.0f);
    }

    g.setColour (item.isEnabled ? ColorProperties::white : ColorProperties::grey);

    if (item.subMenu != nullptr)
    {
        juce::Path chevron;
        chevron.startNewSubPath (right - 12.0f, cy - 4.0f);
        chevron.lineTo (right - 8.0f, cy);
        chevron.lineTo (right - 12.0f, cy + 4.0f);
        g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    g.drawFittedText (item.text, (int) (r.getX() + 6.0f), (int) r.getY(), (int) r.getWidth(), (int) r.getHeight(), juce::Justification::left, 1);
}

void MenuBarLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // The width ignores the text, so a long caption has to fit the fixed row.
    idealWidth = 200;
    idealHeight = isSeparator ? 6 : 30;
}
