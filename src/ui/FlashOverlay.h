#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A white flash over the whole editing page when a snapshot is taken: it appears at half
    opacity and fades out over the given time, then hides itself. Mouse clicks always pass
    through to the page below.
*/
class FlashOverlay : public juce::Component,
                     public juce::Timer
{
public:
    /** @param clock  the millisecond counter the fade follows (the system's by default). */
    explicit FlashOverlay (std::function<juce::uint32()> clock = juce::Time::getMillisecondCounter);
    ~FlashOverlay() override;

    /** Starts (or restarts) a flash that fades out over the given milliseconds. */
    void flash (float milliseconds);

    void paint (juce::Graphics&) override;

    /** Advances the fade; called every 16 ms while flashing. */
    void timerCallback() override;

    float alpha = 0.0f;

    /** Counter value when the flash began; kept whole so that long uptimes and the counter's wrap
        do not disturb the fade.
    */
    juce::uint32 startTime = 0;
    float duration = 200.0f;

private:
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlashOverlay)
};
