#pragma once

#include "engine/AudioFileList.h"
#include "engine/PartLufsRanking.h"

#include <vector>

/**
    Ranks the part names of a package by the combined loudness of their loops, and cuts the
    loud and quiet ends of a ranking into the part-name pools of the composition.

    Pure functions of their arguments; message thread.
*/
struct PartLufsAnalyzer
{
    PartLufsAnalyzer() = delete;

    /**
        One entry per part name of the samples (in order of first appearance before sorting),
        loudest first; ties keep that order. A name counts its non-drum loops with analytics,
        then its loudest drums while drums stay under two thirds of the counted loops (at
        least one drum). A name without counted loops ranks at minus infinity.
    */
    static std::vector<PartLufsRanking> computeRankings (const AudioFileList& samples);

    /**
        How many entries from the loud end a pool of the given share takes: ceil (n * share),
        at least 1, grown by the entries within the loudness tolerance of its quietest entry.
    */
    static int loudEndCount (const std::vector<PartLufsRanking>& rankings, double share);

    /** The mirror of loudEndCount from the quiet end. */
    static int quietEndCount (const std::vector<PartLufsRanking>& rankings, double share);
};
