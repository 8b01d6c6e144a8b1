#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The veil over a row's artwork and, while the package is pre-listened to, a disc with a ring
    that shows how far the pre-listen has got. Message thread only.
*/
class AudioTrackOverlay : public juce::Component
{
public:
    AudioTrackOverlay() = default;

    void paint (juce::Graphics&) override;

    bool isPlaying = false;
    /** Fraction of the ring drawn, 0 to 1. */
    float progress = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackOverlay)
};
