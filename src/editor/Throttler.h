#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/**
    A trailing-edge debouncer: fires once, delayMs after the last trigger, with the OR of the
    flags of every trigger since it last fired. Each trigger pushes the firing back by the whole
    delay. Message thread only.
*/
class Throttler : public juce::Timer
{
public:
    Throttler (std::function<void (bool)> callback, int delayMs);
    ~Throttler() override;

    /** Adds the flag to the pending one and starts the delay again. */
    void trigger (bool flag);

    /** Stops the timer and calls the callback with the pending flag, which is then cleared.
        Without a callback the flag stays pending. */
    void timerCallback() override;

    std::function<void (bool)> callback;
    int delayMs;
    bool pending = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Throttler)
};
