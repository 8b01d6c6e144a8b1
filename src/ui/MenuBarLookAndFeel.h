#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws the pop-up menus of the in-window menu bar: a translucent rounded panel with blue
    highlighted items, grey disabled items, separator lines and sub-menu chevrons.
*/
class MenuBarLookAndFeel : public CustomLookAndFeel
{
public:
    MenuBarLookAndFeel() = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;

    /** 200 wide; 6 high for a separator, 30 for any other item. */
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarLookAndFeel)
};
