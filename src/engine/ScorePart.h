#pragma once

#include "engine/AudioFileList.h"
#include "engine/TimeMarker.h"

#include <string>
#include <unordered_set>

class AudioFile;

/**
    The material chosen for one section: its theme, loops and events, the part name they come
    from, and the loudness targets and counts they were chosen under.

    The lists hold no null pointer and no sample twice, and every loop of lufsFallbackLoops is
    also in loopList. Samples are borrowed from the package. When useLufsTarget is false the
    three targets are 0 and the three ratios -1.
*/
struct ScorePart
{
    ScorePart() = default;

    /**
        A new, empty part for a section. Draws the marker type's loop and event counts afresh
        into the shared part-type table and takes them; a type without a row leaves them 0.
    */
    explicit ScorePart (TimeMarker marker);

    AudioFile* theme = nullptr;
    AudioFileList loopList;
    AudioFileList eventList;
    TimeMarker timeMarker;
    /** The part name whose loops this part uses; empty when none. */
    std::string currentPartName;
    /** The last part of the score takes fewer kinds of events. */
    bool isLastPart = false;
    /** How many part names the last composition gave up. */
    int32_t partNameRetries = 0;
    double minTargetLoopLufs = 0.0;
    double maxTargetLoopLufs = 0.0;
    double maxIndividualLoopLufs = 0.0;
    double lufsRatioMin = -1.0;
    double lufsRatioMax = -1.0;
    double maxLufsRatio = -1.0;
    /** Loops taken; with loudness targets the loops may stop earlier. */
    int32_t maxLoopCount = 0;
    /** Loops taken when loudness targets are off. */
    int32_t loopCount = 0;
    int32_t eventCount = 0;
    bool useLufsTarget = false;
    /** Loops added by the loudness fallback. */
    std::unordered_set<AudioFile*> lufsFallbackLoops;
};

/** True when a starts strictly before b (their markers' start in beats): the song's part order. */
bool compareParts (const ScorePart& a, const ScorePart& b) noexcept;
