#pragma once

#include <optional>

/**
    The play position of the video surface, in seconds. While playing it follows the master
    position when there is one (the music's play position, so that picture and play head
    agree), and otherwise runs on from the last position it knew, by the wall clock. Paused, it
    stays where it stopped.

    Times are plain numbers so tests step them; the surface passes a steady clock's seconds.
    Thread: one at a time (the message thread).
*/
class PlaybackClock
{
public:
    /** The position now; reading a master position also makes it the base the wall clock
        runs on from, so losing the master continues without a jump. */
    double read (std::optional<double> master, double now);

    void play (double now);

    /** Stops at the position now. */
    void pause (std::optional<double> master, double now);

    void moveTo (double position, double now);

    bool isPlaying() const noexcept { return playing; }

private:
    bool playing = false;
    double basePosition = 0.0;
    double baseTime = 0.0;
};
