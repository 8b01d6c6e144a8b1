#pragma once

#include "ui/CustomLookAndFeel.h"

/** Draws a drawable button as a rounded plate under the button's own images (the editing page's
    camera and picture buttons). Owned by the host, which sets it on its buttons.
*/
class IconButtonLookAndFeel : public CustomLookAndFeel
{
public:
    IconButtonLookAndFeel() = default;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButtonLookAndFeel)
};
