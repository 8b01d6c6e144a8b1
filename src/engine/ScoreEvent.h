#pragma once

#include "engine/ScoreTime.h"

class AudioFile;

/** One sample placed in the score. */
struct ScoreEvent
{
    /** Where the sample starts sounding. */
    ScoreTime start;
    /** How long it sounds; a loop repeats to fill it. */
    ScoreTime length;
    /** Borrowed from the package. */
    AudioFile* audioFile = nullptr;
    /** Length of the fade at the event's end; zero for none. */
    ScoreTime fadeOutTime;
    /** Gain offset in dB added to the sample's own gain when rendering. */
    float gainRectifier = 0.0f;
};
