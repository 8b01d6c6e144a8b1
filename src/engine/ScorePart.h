#pragma once

#include "engine/AudioFileList.h"
#include "engine/TimeMarker.h"

#include <string>
#include <unordered_set>
#include <vector>

class AudioFile;
struct PartCompositionRules;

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

    //==============================================================================
    /*
        Admission rules: the part decides by itself which samples it accepts. Loudness targets
        are compared with a tolerance (see LoudnessMath.h). A type without a row in the
        part-type table works with default rules and skips every forbidden-subtype test.
    */

    /** The LUFS of every non-null sample of the list that has analytics, in list order. */
    std::vector<double> collectLoopLufsValues (const AudioFileList& list) const;

    /** False for null; otherwise whether the loudness fallback added the sample. */
    bool isLufsFallbackLoop (const AudioFile* file) const;

    /**
        True unless file is a non-drum loop with part names while the part has a name, and
        that name is not among the file's names. Drum loops may come from any part name.
    */
    bool isAllowedForCurrentPartName (const AudioFile* file) const;

    /** A drum loop must share a part name with every drum loop of the list (where both have names). */
    bool isDrumCompatibleWithDrumsIn (const AudioFile* file, const AudioFileList& list) const;

    /** The loop side of the part is complete. */
    bool isLoopsFull() const;

    /**
        Why the loop may not join the part, as shown in the composition reports; empty when it
        is accepted. The first failing rule wins.
    */
    std::string getLoopRejectionReason (AudioFile* file) const;

    /**
        The loop rules with list in the place of loopList. Does not test the theme exclusion or
        missing analytics (callers test those first); the loudness limits only with checkLufs.
    */
    bool matchLoopRules (AudioFile* file, const AudioFileList& list, bool checkLufs) const;

    /** The rules for a loop or an event; file must not be null. */
    bool matchRules (AudioFile* file, bool checkLufs) const;

    /**
        Admits the sample when the rules accept it; file must not be null.

        @returns false when refused. An accepted event returns true even when the event list
                 was already complete and nothing was appended.
    */
    bool pushElement (AudioFile* file);

    /**
        After a chords loop joined the part, adds at most one drum loop of the candidates. A
        "Climax" part picks among the loudest half and draws even without shuffle.
    */
    void tryAddDrumAfterChords (const AudioFileList& candidates, bool shuffle);

    /** Whether the candidates, loudest first, could still bring the loops to the minimum target. */
    bool canReachMinLoopLufsTarget (const AudioFileList& candidates) const;

    /** The sample is the theme, is flagged as a theme, or is a melody while the theme is one. */
    bool isExcludedByTheme (const AudioFile* file) const;

    /** The rules of the part's type; the default rules for a type without a row. */
    const PartCompositionRules& getRules() const;

    //==============================================================================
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

private:
    std::string findLoopRejection (AudioFile* file, const AudioFileList& list, bool checkThemeAndAnalytics, bool checkLufs) const;
    bool matchEventRules (const AudioFile& file) const;
};

/** True when a starts strictly before b (their markers' start in beats): the song's part order. */
bool compareParts (const ScorePart& a, const ScorePart& b) noexcept;
