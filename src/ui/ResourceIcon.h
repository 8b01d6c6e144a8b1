#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Drawables and images held among the program's resources, looked up by resource name
    ("play_svg", "search_png"...). Icons are parsed anew at each request: painting code makes one,
    draws it and lets it go.
*/
struct ResourceIcon
{
    /** A drawable parsed from the named SVG resource; null when there is no such resource. */
    static std::unique_ptr<juce::Drawable> createDrawable (const char* resourceName);

    /** The named PNG resource through the framework's image cache; invalid when there is none. */
    static juce::Image getImage (const char* resourceName);

    /** Makes the named PNG resource the button's normal image for a look-and-feel that draws it
        beside the button's text (CustomLookAndFeel): the button's own child copy of the image,
        which would draw it a second time, is hidden.
    */
    static void setDrawnButtonImage (juce::DrawableButton& button, const char* resourceName);
};
