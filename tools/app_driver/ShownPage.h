#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Which page of the program a grab of its screen shows, told from a few pixels: the in-window
    menu bar across the top is the editing page's, the card in the middle the login page's; any
    other page background is the onboarding page. The window fills the screen from its top-left
    corner, as on a display without a window manager.
*/
namespace ShownPage
{
enum class Page
{
    none,
    login,
    onBoarding,
    editing
};

Page read (const juce::Image& screen);

const char* describe (Page page);
} // namespace ShownPage
