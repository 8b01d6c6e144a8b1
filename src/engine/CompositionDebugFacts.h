#pragma once

#include "engine/PartLufsRanking.h"
#include "tables/ScorePartType.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

class AudioFile;
class AudioFileList;
class Song;
struct ScorePart;

/**
    The facts and text forms the composition debug reports share, so the plain text and the
    Markdown report of a section always agree.
*/

/** A loop the engine could consider for a part, with the loudness it is ranked by. */
struct LoopCandidateInfo
{
    AudioFile* audioFile = nullptr;
    double lufs = 0.0;
};

/** The stretch of the part-loudness ranking a section type draws its part name from. */
struct PartSelectionPool
{
    juce::String label;
    int percent = 0;
    int count = 0;
    bool fromTop = true;

    /** True when the ranking entry at index (of size entries) lies in the pool. */
    bool contains (int index, int size) const noexcept;
};

/** "-12.34 LUFS"; "N/A" for a non-finite value. */
juce::String debugLufsText (double value);

/** Two decimals; "N/A" for a negative ratio. */
juce::String debugRatioText (double value);

juce::String debugYesNo (bool value);

juce::String debugUtf8 (const std::string& text);

/** The name of the part-type row; empty outside the table. */
juce::String debugPartTypeName (ScorePartType type);

/** The names joined by ", "; "_None_" for none. */
juce::String formatAllowedParts (const std::vector<std::string>& names);

/** Empty (count 0) in legacy mode, without a ranking and for section types without a pool. */
PartSelectionPool partSelectionPoolFor (const ScorePart* part, bool legacyMode, const std::vector<PartLufsRanking>& rankings);

/** Every loop of the song the part's name allows, quietest first; unmeasured loops lead. */
std::vector<LoopCandidateInfo> collectLoopCandidates (const Song* song, const ScorePart* part);

bool isInAudioFileList (const AudioFileList& list, const AudioFile* file);

/** "added", "added (LUFS fallback - quietest eligible)", "rejected: <reason>" or "eligible (not selected yet)". */
juce::String loopCandidateStatus (const ScorePart& part, AudioFile* file);
