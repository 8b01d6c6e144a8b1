#include "editor/Throttler.h"

#include <utility>

Throttler::Throttler (std::function<void (bool)> callbackToUse, int delay)
    : callback (std::move (callbackToUse))
    , delayMs (delay)
{
}

Throttler::~Throttler()
{
    stopTimer();
}

void Throttler::trigger (bool flag)
{
    pending = pending || flag;
    stopTimer();
    startTimer (delayMs);
}

void Throttler::timerCallback()
{
    stopTimer();

    if (!callback)
        return;

    // Cleared first, so that a trigger from inside the callback starts a cycle of its own.
    callback (std::exchange (pending, false));
}
