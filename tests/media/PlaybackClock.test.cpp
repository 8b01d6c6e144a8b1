/*
 * Drives one clock through pausing, playing and seeking, with the time passed in as plain numbers
 * so that nothing waits. The steps build on each other: a read while playing also sets the
 * position and time from which the next one runs on.
 */
#include "media/PlaybackClock.h"

#include <gtest/gtest.h>

#include <optional>

TEST (PlaybackClock, FollowsTheMasterWhileThereIsOneAndTheWallClockOtherwise)
{
    PlaybackClock clock;
    clock.moveTo (2.0, 10.0);
    EXPECT_EQ (clock.read (std::nullopt, 50.0), 2.0) << "paused: stays";
    EXPECT_EQ (clock.read (7.0, 50.0), 2.0) << "paused: a master does not move it";

    clock.play (50.0);
    struct Step
    {
        std::optional<double> master;
        double now, expected;
    };
    const Step steps[] = {
        { std::nullopt, 50.5, 2.5 }, // runs from where it was
        { 4.0, 51.0, 4.0 },          // follows the music
        { 4.02, 51.0, 4.02 },
        { std::nullopt, 51.5, 4.52 }, // the music stopped: runs on from its last position
        { 3.0, 52.0, 3.0 },           // the music moved back
    };
    for (const auto& step : steps)
        EXPECT_DOUBLE_EQ (clock.read (step.master, step.now), step.expected) << step.now;

    // Pausing first brings the position up to date: 3.0 + (53.0 - 52.0) = 4.0, where it then
    // stays.
    clock.pause (std::nullopt, 53.0);
    EXPECT_FALSE (clock.isPlaying());
    EXPECT_DOUBLE_EQ (clock.read (std::nullopt, 60.0), 4.0);

    clock.play (60.0);
    clock.moveTo (1.0, 61.0);
    EXPECT_DOUBLE_EQ (clock.read (std::nullopt, 61.25), 1.25) << "a seek while playing goes on from there";
}
