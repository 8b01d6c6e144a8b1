#pragma once

#include <juce_graphics/juce_graphics.h>

/** One picture of a video, ready to draw: upright (the video's rotation applied) and sized to
    fit the box it is shown in. */
struct VideoFrame
{
    /** When the picture starts to show, in seconds on the movie's timeline. */
    double time = 0.0;

    /** Pixels in JUCE's ARGB format, opaque. */
    juce::Image image;
};
