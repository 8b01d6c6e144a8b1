#pragma once

#include "engine/ScoreEvent.h"
#include "engine/ScorePart.h"

#include <vector>

/** The composed arrangement of a project. Copies share the borrowed sample pointers. */
struct Score
{
    /** Every placed sample, part after part. */
    std::vector<ScoreEvent> events;
    /** One part per section, in ascending order of their start. */
    std::vector<ScorePart> parts;
};
