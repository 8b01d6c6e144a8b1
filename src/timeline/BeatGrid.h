#pragma once

#include "engine/ScoreTime.h"

#include <cstdint>

/**
    Musical time laid over the video's length: the timeline shows a position as a fraction of the
    video, the project keeps it in whole beats at the Sound Universe's tempo
    (seconds = beats x 60 / tempo).

    Until both a tempo and a video length are known every conversion gives 0, so nothing is ever
    placed at an infinite or undefined fraction.
*/
struct BeatGrid
{
    /** The whole beat nearest the fraction of the video, halves away from zero. */
    int32_t toBeats (double ratio) const noexcept;

    /** Where a whole number of beats lies, as a fraction of the video. */
    double ratioOfBeats (int32_t beats) const noexcept;

    /** Where a musical time lies, as a fraction of the video. */
    double ratioOf (const ScoreTime& time) const noexcept;

    /** A musical time in seconds at the tempo; 0 without a tempo. */
    static double secondsOf (const ScoreTime& time, double tempo) noexcept;

    bool isSet() const noexcept { return tempo > 0.0 && videoDuration > 0.0; }

    /** Beats per minute. */
    double tempo = 0.0;
    /** Seconds. */
    double videoDuration = 0.0;
};
