/*
 * Keeps a position and the time at which it held; while playing, the position is that base plus
 * the time elapsed since.
 */
#include "media/PlaybackClock.h"

double PlaybackClock::read (std::optional<double> master, double now)
{
    if (! playing)
        return basePosition;

    if (master.has_value())
    {
        basePosition = *master;
        baseTime = now;
    }

    return basePosition + (now - baseTime);
}

void PlaybackClock::play (double now)
{
    baseTime = now;
    playing = true;
}

void PlaybackClock::pause (std::optional<double> master, double now)
{
    // Read before playing is cleared, since a paused read returns the old base.
    basePosition = read (master, now);
    playing = false;
}

void PlaybackClock::moveTo (double position, double now)
{
    basePosition = position;
    baseTime = now;
}
