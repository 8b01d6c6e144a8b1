#pragma once

#include <string>

/** One entry of a package's part loudness ranking. */
struct PartLufsRanking
{
    std::string partName;
    /** Combined loudness of the counted loops; minus infinity when none was counted. */
    double lufs = 0.0;
    int loopCount = 0;
};
