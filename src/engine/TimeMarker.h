#pragma once

#include "engine/ScoreTime.h"
#include "tables/ScorePartType.h"

#include <cstdint>
#include <string>
#include <vector>

/** One section of the timeline as the engine sees it. */
struct TimeMarker
{
    ScorePartType type = ScorePartType::Start;
    /** Start of the section. */
    ScoreTime scoreTime;
    /** The brand melody (the part's theme) plays in this section. */
    bool usesTheme = false;
    /** The section's identity across edits. */
    int64_t uniqueId = 0;
    /** Part names the section may draw its loops from; filled by the song before composing. */
    std::vector<std::string> allowedParts;
};
