/*
 * Works out what the debug reports say about how a section's part name and loops are chosen, and
 * turns the values into text. partSelectionPoolFor gives the stretch of the ranking that contains
 * then tests, while collectLoopCandidates lists the loops that loopCandidateStatus can explain one
 * by one. No state is kept here between calls.
 */
#include "engine/CompositionDebugFacts.h"

#include "engine/AudioFile.h"
#include "engine/PartLufsAnalyzer.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"
#include "tables/PartDescriptors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool compareCandidatesByLufs (const LoopCandidateInfo& a, const LoopCandidateInfo& b)
{
    return a.lufs < b.lufs;
}

bool isMelodyLoop (const AudioFile* file)
{
    return file != nullptr && file->type == SampleType::Loop && file->loopSubType == LoopSubType::Melody;
}
} // namespace

bool PartSelectionPool::contains (int index, int size) const noexcept
{
    // With 10 entries and a count of 6, the pool covers indices 0 to 5 from the top, or 4 to 9
    // from the bottom.
    return count > 0 && (fromTop ? index < count : index >= size - count);
}

juce::String debugLufsText (double value)
{
    // Also covers the negative infinity that collectLoopCandidates gives unmeasured loops.
    return std::isfinite (value) ? juce::String (value, 2) + " LUFS" : juce::String ("N/A");
}

juce::String debugRatioText (double value)
{
    return value < 0.0 ? juce::String ("N/A") : juce::String (value, 2);
}

juce::String debugYesNo (bool value)
{
    return value ? "yes" : "no";
}

juce::String debugUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
}

juce::String debugPartTypeName (ScorePartType type)
{
    const auto* row = getPartDescriptor (type);
    return row != nullptr ? debugUtf8 (row->name) : juce::String();
}

juce::String formatAllowedParts (const std::vector<std::string>& names)
{
    if (names.empty())
        return "_None_";

    juce::StringArray texts;

    for (const auto& name : names)
        texts.add (debugUtf8 (name));

    return texts.joinIntoString (", ");
}

PartSelectionPool partSelectionPoolFor (const ScorePart* part, bool legacyMode, const std::vector<PartLufsRanking>& rankings)
{
    if (legacyMode || rankings.empty())
        return {};

    switch (part->timeMarker.type)
    {
        // The percent is a stored label value and the fraction does the counting, so the two must
        // change together: 60 with 0.6, 80 with 0.8.
        case ScorePartType::Start:     return { "intro pool", 60, PartLufsAnalyzer::quietEndCount (rankings, 0.6), false };
        case ScorePartType::Climax:    return { "climax pool", 60, PartLufsAnalyzer::loudEndCount (rankings, 0.6), true };
        case ScorePartType::BuildDown: return { "build down pool", 80, PartLufsAnalyzer::quietEndCount (rankings, 0.8), false };
        case ScorePartType::BuildUp:
        case ScorePartType::SonicLogo:
        case ScorePartType::Silence:
        default:                       return {};
    }
}

std::vector<LoopCandidateInfo> collectLoopCandidates (const Song* song, const ScorePart* part)
{
    std::vector<LoopCandidateInfo> candidates;

    for (auto* file : song->samples)
    {
        // Leaves out theme files, non-loops and, when the part's theme is a melody loop, other
        // melody loops too. The null test comes first because later ones dereference file.
        if (file == nullptr || file == part->theme || file->isTheme || (isMelodyLoop (file) && isMelodyLoop (part->theme))
            || file->type != SampleType::Loop || ! part->isAllowedForCurrentPartName (file))
            continue;

        candidates.push_back ({ file, file->hasAnalytics ? file->lufs : -std::numeric_limits<double>::infinity() });
    }

    // Stable, so loops of equal loudness keep the order of the song's samples.
    std::stable_sort (candidates.begin(), candidates.end(), compareCandidatesByLufs);
    return candidates;
}

bool isInAudioFileList (const AudioFileList& list, const AudioFile* file)
{
    return std::find (list.files.begin(), list.files.end(), file) != list.files.end();
}

juce::String loopCandidateStatus (const ScorePart& part, AudioFile* file)
{
    // Tested before the rejection reason, so a loop already in the list is reported as added
    // whatever the rules would say now.
    if (isInAudioFileList (part.loopList, file))
        return part.isLufsFallbackLoop (file) ? "added (LUFS fallback - quietest eligible)" : "added";

    const auto reason = part.getLoopRejectionReason (file);
    return reason.empty() ? juce::String ("eligible (not selected yet)") : "rejected: " + debugUtf8 (reason);
}
