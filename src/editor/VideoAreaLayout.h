#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Where the children of the video area lie in an area of the given size: a left column with the
    logo, the media selector, the save and export buttons and the QA panel; the video (or its drop
    zone) to the right with the transport buttons centred under it; the transport bar along the
    bottom; the export progress bar across the video.

    Computed as the layout has always been, partly in single precision with truncation, so the
    pixels stay where users know them.
*/
struct VideoAreaLayout
{
    static VideoAreaLayout forSize (int width, int height);

    juce::Rectangle<int> logo;
    juce::Rectangle<int> mediaSelector;
    juce::Rectangle<int> saveButton;
    juce::Rectangle<int> exportButton;
    /** The video surface and the drop zone. */
    juce::Rectangle<int> video;
    juce::Rectangle<int> playPauseButton;
    juce::Rectangle<int> stopButton;
    juce::Rectangle<int> transport;
    juce::Rectangle<int> progressBar;
    /** The QA panel; never of negative height. */
    juce::Rectangle<int> debugView;
};
