/*
 * Drives a white fade from a timer: flash records the start, and each tick derives the opacity
 * from the clock, so late ticks do not lengthen the fade.
 */
#include "ui/FlashOverlay.h"

#include "ui/ColorProperties.h"

FlashOverlay::FlashOverlay (std::function<juce::uint32()> clockToUse)
    : clock (std::move (clockToUse))
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

FlashOverlay::~FlashOverlay()
{
    stopTimer();
}

void FlashOverlay::flash (float milliseconds)
{
    duration = milliseconds;
    startTime = clock();
    alpha = 0.5f;
    setVisible (true);
    startTimer (16);
    repaint();
}

void FlashOverlay::timerCallback()
{
    const auto elapsed = clock() - startTime; // unsigned: right across the counter's wrap
    const auto progress = (float) elapsed / duration;
    // With a duration of 200, 50 ms gives 0.375. Past the end it drops below zero, but the overlay
    // is hidden before it paints.
    alpha = 0.5f - 0.5f * progress;

    if (progress >= 1.0f)
    {
        stopTimer();
        setVisible (false);
    }

    repaint();
}

void FlashOverlay::paint (juce::Graphics& g)
{
    if (isVisible())
        g.fillAll (ColorProperties::white.withAlpha (alpha));
}
