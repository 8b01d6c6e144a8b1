/*
 * Computes fixed pixel rectangles for the video area, each derived from those before it, so the
 * order of the assignments matters: the logo places the selector, which places the buttons and
 * through them the panel.
 */
#include "editor/VideoAreaLayout.h"

VideoAreaLayout VideoAreaLayout::forSize (int width, int height)
{
    VideoAreaLayout layout;
    layout.logo = { 16, 16, 160, 48 };
    layout.mediaSelector = { 16, layout.logo.getBottom() + 16, 324, 128 };

    const auto& selector = layout.mediaSelector;
    layout.saveButton = { 16, selector.getBottom() + 16, 154, 40 };
    // The column is 324 wide: 16 + 162 + 8 puts this button at 186, which is 16 after the save
    // button's right edge at 170.
    layout.exportButton = { (int) ((float) selector.getX() + (float) selector.getWidth() / 2.0f) + 8, selector.getBottom() + 16, 154, 40 };

    layout.video = { 356, 16, (int) ((float) width - 340.0f - 32.0f), (int) ((float) (height - 232) - 44.0f - 32.0f) };

    const auto& video = layout.video;
    const auto middle = video.getX() + video.getWidth() / 2;
    layout.playPauseButton = { (int) ((float) (middle + 6) - 12.4f), video.getBottom() + 16, 62, 44 };
    layout.stopButton = { (int) ((float) middle - 49.6f - 6.0f - 12.4f), (int) ((float) layout.playPauseButton.getY() + 8.8f), 49, 35 };

    layout.transport = { 0, height - 200, width, 200 };

    // Centred on the video's width, but measured from the top of the area, not the video's.
    layout.progressBar = { (int) (video.getX() + video.getWidth() * (double) 0.45f * 0.5),
        (int) ((video.getHeight() - 30) * 0.5),
        (int) ((float) video.getWidth() * 0.55f),
        30 };

    const auto panelTop = layout.saveButton.getBottom() + 16;
    // panelTop comes to 280, so the panel is height - 496 tall and collapses to 0 in areas of 496
    // or less.
    layout.debugView = { layout.saveButton.getX(), panelTop, selector.getWidth(), juce::jmax (0, layout.transport.getY() - panelTop - 16) };
    return layout;
}
