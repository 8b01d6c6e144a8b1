#pragma once

#include "engine/AudioFileList.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

class AudioFile;
class Package;
struct Score;
struct ScorePart;

/**
    Composes the sections of one song: makePart fills a section's ScorePart with a part name,
    a theme, loops and events of the package under the part type's rules and loudness
    targets, and computeEvents lays every part of the score out in musical time.

    The song that owns the controller sets bpm, lengthSeconds, score and legacyMode, fills the
    part-name pools (setPartNamePools) and may set the loop loudness range for its reports
    (setLoopLufsRange); makePart sets that range again from its own candidates.

    A tempo that is not a positive finite number composes nothing: makePart leaves the part
    empty and computeEvents leaves the score without events.

    Every random choice goes through the current RandomSource. Message thread only.
*/
class ScoreController
{
public:
    ScoreController() = default;

    //==============================================================================
    /**
        Fills part, normally an element of score's parts; a part not (yet) in the list has no
        next neighbour, the score's last part as its previous one, and keeps its isLastPart.

        @param candidates        the samples the part may use; not changed
        @param shuffle           makes the choices random (candidate order, part name, drums)
        @param excludedPartName  when not empty, a name the part avoids if any other is possible
    */
    void makePart (ScorePart* part, AudioFileList candidates, bool shuffle, const std::string& excludedPartName);

    /**
        Replaces the score's events with the placement of its parts (which must be in
        ascending order of their start) and sets eventIndex to 0.
    */
    void computeEvents();

    /** Sets minLoopLufs, maxLoopLufs and hasLoopAnalytics from the loops of the list that have analytics. */
    void setLoopLufsRange (const AudioFileList& candidates);

    /**
        Fills the three part-name pools from the package's part loudness ranking: the loud
        60 % for "Climax", the quiet 60 % for "Start" and the quiet 80 % for "Build Down".
    */
    void setPartNamePools (const Package& package);

    /** True when bpm is a positive finite number, the only tempo anything is composed at. */
    bool hasUsableTempo() const noexcept;

    //==============================================================================
    /** Beats per minute of the song (the package's tempo). */
    double bpm = 0.0;
    double lengthSeconds = 0.0;
    /** Borrowed from the project. */
    Score* score = nullptr;
    /** The renderer's cursor over the score's events. */
    int32_t eventIndex = 0;
    /** Lowest LUFS among the candidate loops that have analytics. */
    double minLoopLufs = 0.0;
    double maxLoopLufs = 0.0;
    bool hasLoopAnalytics = false;
    /** A chord-only package: no pools and no loudness targets. */
    bool legacyMode = false;
    std::vector<std::string> climaxPool;
    std::vector<std::string> introPool;
    std::vector<std::string> buildDownPool;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreController)
};

//==============================================================================
/*
    Candidate orderings of the part-type rules; each is true when a goes before b.
*/

/** a is a bassLine loop and b is not. */
bool bassLinesFirst (AudioFile* a, AudioFile* b);

/** "kick" is one of a's instruments and not one of b's. */
bool kickFirst (AudioFile* a, AudioFile* b);

/** Drum loops first, loudest first; a drum loop without analytics counts as minus infinity. */
bool drumsLoudestFirst (AudioFile* a, AudioFile* b);

/** Drum loops first, quietest first; a drum loop without analytics counts as plus infinity. */
bool drumsQuietestFirst (AudioFile* a, AudioFile* b);

/**
    Shuffles the first max (1, ceil (drums * fraction)) drum loops of the list among their own
    positions; everything else keeps its place. Fewer than two drum loops change nothing.
*/
void shuffleLeadingDrumFraction (AudioFileList& list, double fraction);
