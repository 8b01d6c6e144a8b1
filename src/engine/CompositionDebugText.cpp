#include "engine/CompositionDebugText.h"

#include "engine/AudioFile.h"
#include "engine/LoudnessMath.h"
#include "engine/PartLufsAnalyzer.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"
#include "tables/PartDescriptors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
struct LoopCandidateInfo
{
    AudioFile* audioFile = nullptr;
    double lufs = 0.0;
};

struct PartSelectionPool
{
    juce::String label;
    int percent = 0;
    int count = 0;
    bool fromTop = true;
};

juce::String lufsText (double value)
{
    return std::isfinite (value) ? juce::String (value, 2) + " LUFS" : juce::String ("N/A");
}

juce::String ratioText (double value)
{
    return value < 0.0 ? juce::String ("N/A") : juce::String (value, 2);
}

juce::String yesNo (bool value)
{
    return value ? "yes" : "no";
}

juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
}

juce::String formatAllowedParts (const std::vector<std::string>& names)
{
    if (names.empty())
        return "_None_";

    juce::StringArray texts;

    for (const auto& name : names)
        texts.add (utf8 (name));

    return texts.joinIntoString (", ");
}

PartSelectionPool partSelectionPoolFor (const ScorePart* part, bool legacyMode, const std::vector<PartLufsRanking>& rankings)
{
    if (legacyMode || rankings.empty())
        return {};

    switch (part->timeMarker.type)
    {
        case ScorePartType::Start:     return { "intro pool", 60, PartLufsAnalyzer::quietEndCount (rankings, 0.6), false };
        case ScorePartType::Climax:    return { "climax pool", 60, PartLufsAnalyzer::loudEndCount (rankings, 0.6), true };
        case ScorePartType::BuildDown: return { "build down pool", 80, PartLufsAnalyzer::quietEndCount (rankings, 0.8), false };
        case ScorePartType::BuildUp:
        case ScorePartType::SonicLogo:
        case ScorePartType::Silence:
        default:                       return {};
    }
}

bool compareCandidatesByLufs (const LoopCandidateInfo& a, const LoopCandidateInfo& b)
{
    return a.lufs < b.lufs;
}

bool isMelodyLoop (const AudioFile* file)
{
    return file != nullptr && file->type == SampleType::Loop && file->loopSubType == LoopSubType::Melody;
}

std::vector<LoopCandidateInfo> collectLoopCandidates (const Song* song, const ScorePart* part)
{
    std::vector<LoopCandidateInfo> candidates;

    for (auto* file : song->samples)
    {
        if (file == nullptr || file == part->theme || file->isTheme || (isMelodyLoop (file) && isMelodyLoop (part->theme))
            || file->type != SampleType::Loop || ! part->isAllowedForCurrentPartName (file))
            continue;

        candidates.push_back ({ file, file->hasAnalytics ? file->lufs : -std::numeric_limits<double>::infinity() });
    }

    std::stable_sort (candidates.begin(), candidates.end(), compareCandidatesByLufs);
    return candidates;
}

juce::String sampleLufsSuffix (const AudioFile* file)
{
    if (file == nullptr)
        return {};

    return file->hasAnalytics ? "  [" + lufsText (file->lufs) + "]" : juce::String ("  [no analytics]");
}

bool isInList (const AudioFileList& list, const AudioFile* file)
{
    return std::find (list.files.begin(), list.files.end(), file) != list.files.end();
}

//==============================================================================
/** Collects the report's lines, each ended by a line feed. */
class Lines
{
public:
    Lines& operator<< (const juce::String& line)
    {
        text << line << "\n";
        return *this;
    }

    juce::String text;
};

void addHeader (Lines& lines, const Song& song, const ScorePart& part)
{
    if (song.legacy)
        lines << "Use Legacy Mode" << "Reason: chord-only package (no dedicated drums or bassLine loops)" << "";

    const auto* row = getPartDescriptor (part.timeMarker.type);
    lines << (row != nullptr ? utf8 (row->name) : juce::String())
          << "Part: " + utf8 (part.currentPartName)
          << "Part name retries: " + juce::String (part.partNameRetries);

    if (song.legacy)
        lines << "Allowed parts: " + formatAllowedParts (part.timeMarker.allowedParts);

    lines << "" << "=== Package LUFS ===";
    const auto* controller = song.scoreController.get();

    if (controller != nullptr && controller->hasLoopAnalytics)
        lines << "Min: " + lufsText (controller->minLoopLufs) << "Max: " + lufsText (controller->maxLoopLufs);
    else
        lines << "No loop analytics available (legacy mode)";
}

void addRankings (Lines& lines, const Song& song, const ScorePart& part)
{
    const auto& rankings = song.getPartLufsRankings();

    if (rankings.empty())
        return;

    const auto pool = partSelectionPoolFor (&part, song.legacy, rankings);
    const auto n = static_cast<int> (rankings.size());
    lines << "" << "=== Part LUFS rankings ===";

    for (int i = 0; i < n; ++i)
    {
        const auto& entry = rankings[static_cast<size_t> (i)];
        auto line = juce::String (i + 1) + ". " + utf8 (entry.partName) + "  [" + lufsText (entry.lufs) + "]" + "  ("
                    + juce::String (entry.loopCount) + " loops)";

        if (pool.count > 0 && (pool.fromTop ? i < pool.count : i >= n - pool.count))
            line << "  <- " << pool.label;

        if (entry.partName == part.currentPartName)
            line << "  (current)";

        lines << line;
    }

    if (song.legacy)
        lines << "Not used for part selection in legacy mode";
    else if (pool.count > 0)
        lines << pool.label + " selects from the " + (pool.fromTop ? "top " : "bottom ") + juce::String (pool.percent) + "% above ("
                     + juce::String (pool.count) + " parts, including LUFS ties)";
}

void addTargets (Lines& lines, const Song& song, const ScorePart& part)
{
    lines << "" << "=== Part LUFS targets ===";
    lines << "Mode: " + juce::String (part.useLufsTarget ? "LUFS target" : (song.legacy ? "Use Legacy Mode" : "legacy loop count (no analytics)"));

    if (part.useLufsTarget)
    {
        lines << "Min target LUFS: " + lufsText (part.minTargetLoopLufs) + " (lufsRatio min: " + ratioText (part.lufsRatioMin) + ")"
              << "Max target LUFS: " + lufsText (part.maxTargetLoopLufs) + " (lufsRatio max: " + ratioText (part.lufsRatioMax) + ")"
              << "Max individual loop: " + lufsText (part.maxIndividualLoopLufs) + " (maxLufsRatio: " + ratioText (part.maxLufsRatio) + ")"
              << "Current loops combined: " + lufsText (combineLufs (part.collectLoopLufsValues (part.loopList)))
              << "Min LUFS reachable for partName: " + yesNo (part.canReachMinLoopLufsTarget (AudioFileList (song.samples)));
    }
    else
    {
        lines << "Legacy loop count: " + juce::String (part.loopCount);
    }

    const auto loopsFull = part.isLoopsFull();
    lines << "Max loop count: " + juce::String (part.maxLoopCount) + "  (current: " + juce::String (static_cast<int> (part.loopList.files.size())) + ")"
          << "Event count: " + juce::String (part.eventCount) + "  (current: " + juce::String (static_cast<int> (part.eventList.files.size())) + ")"
          << "Loops full: " + yesNo (loopsFull)
          << "Part full: " + yesNo (loopsFull && static_cast<int64_t> (part.eventList.files.size()) >= part.eventCount);

    if (! part.lufsFallbackLoops.empty())
        lines << "LUFS fallback loops: " + juce::String (static_cast<int> (part.lufsFallbackLoops.size()));
}

juce::String candidateStatus (const ScorePart& part, AudioFile* file)
{
    if (isInList (part.loopList, file))
        return part.isLufsFallbackLoop (file) ? "  -> added (LUFS fallback - quietest eligible)" : "  -> added";

    const auto reason = part.getLoopRejectionReason (file);
    return reason.empty() ? juce::String ("  -> eligible (not selected yet)") : "  -> rejected: " + utf8 (reason);
}

void addCandidates (Lines& lines, const Song& song, const ScorePart& part)
{
    lines << "" << "=== Loop candidates (part" + (part.currentPartName.empty() ? juce::String() : ": " + utf8 (part.currentPartName)) + ") ===";

    if (! part.useLufsTarget)
    {
        lines << "LUFS eligibility checks disabled (legacy mode)";
        return;
    }

    const auto candidates = collectLoopCandidates (&song, &part);

    if (candidates.empty())
    {
        lines << "None";
        return;
    }

    lines << "Max individual cap: " + lufsText (part.maxIndividualLoopLufs)
          << "Min combined target: " + lufsText (part.minTargetLoopLufs)
          << "Max combined target: " + lufsText (part.maxTargetLoopLufs);

    for (const auto& candidate : candidates)
        lines << utf8 (candidate.audioFile->name) + sampleLufsSuffix (candidate.audioFile) << candidateStatus (part, candidate.audioFile);
}

void addMaterial (Lines& lines, const ScorePart& part)
{
    lines << "" << "=== Theme (excluded from loop LUFS) ===";
    lines << (part.theme != nullptr ? utf8 (part.theme->name) + sampleLufsSuffix (part.theme) : juce::String ("No theme"));

    lines << "" << "=== Loops ===";

    if (part.loopList.files.empty())
        lines << "None";

    for (auto* loop : part.loopList.files)
        if (loop != nullptr)
            lines << utf8 (loop->name) + sampleLufsSuffix (loop) + (part.isLufsFallbackLoop (loop) ? "  (LUFS fallback - quietest eligible)" : "");

    lines << "" << "=== Events ===";

    if (part.eventList.files.empty())
        lines << "None";

    for (auto* event : part.eventList.files)
        if (event != nullptr)
            lines << utf8 (event->name) + sampleLufsSuffix (event);
}
} // namespace

juce::String buildScorePartDebugText (const Song* song, const ScorePart* part)
{
    if (part == nullptr)
        return "No score part for this section.";

    Lines lines;
    addHeader (lines, *song, *part);
    addRankings (lines, *song, *part);
    addTargets (lines, *song, *part);
    addCandidates (lines, *song, *part);
    addMaterial (lines, *part);
    return lines.text;
}
