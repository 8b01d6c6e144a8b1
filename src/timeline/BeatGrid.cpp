/*
 * Converts between beats, seconds and fractions of the video, with 60 / tempo as the length of a
 * beat.
 */
#include "timeline/BeatGrid.h"

#include <cmath>
#include <limits>

int32_t BeatGrid::toBeats (double ratio) const noexcept
{
    if (!isSet())
        return 0;

    // At tempo 120 over 60 seconds, 0.26 is 15.6 seconds, or 31.2 beats, giving 31.
    const auto beats = std::round (ratio * videoDuration / (60.0 / tempo));

    if (!std::isfinite (beats))
        return 0;

    // Clamped first, because casting an out-of-range double to an integer is undefined.
    constexpr auto lowest = (double) std::numeric_limits<int32_t>::min();
    constexpr auto highest = (double) std::numeric_limits<int32_t>::max();
    return (int32_t) std::min (std::max (beats, lowest), highest);
}

double BeatGrid::ratioOfBeats (int32_t beats) const noexcept
{
    return isSet() ? 60.0 / tempo * beats / videoDuration : 0.0;
}

double BeatGrid::ratioOf (const ScoreTime& time) const noexcept
{
    return isSet() ? time.inBeats() * (60.0 / tempo) / videoDuration : 0.0;
}

double BeatGrid::secondsOf (const ScoreTime& time, double tempo) noexcept
{
    return tempo > 0.0 ? time.inBeats() * (60.0 / tempo) : 0.0;
}
