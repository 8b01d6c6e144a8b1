#pragma once

#include "GuiTestSupport.h"

/** The three drawing states of a button, with down taking precedence over highlighted. */
struct ButtonStateCase
{
    const char* name;
    bool highlighted, down;
    juce::Colour expected;
};

/** Draws the drawable button through the look-and-feel in the given state into an image. */
inline juce::Image drawDrawableButton (juce::LookAndFeel& lookAndFeel, juce::DrawableButton& button, bool highlighted, bool down, int width = 40, int height = 40)
{
    button.setBounds (0, 0, width, height);
    return GuiTestSupport::paintImage (width, height, [&] (juce::Graphics& g)
        { lookAndFeel.drawDrawableButton (g, button, highlighted, down); });
}
