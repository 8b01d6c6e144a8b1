/*
 * Explains in plain text how one section was filled. The public function at the end rules out a
 * null part, then passes one DebugLines through five helpers, whose order is the order of the
 * text. The pool, the candidates and their status come from the same functions the Markdown report
 * calls, so both state the same facts; the wording and layout are separate here, and a new row has
 * to be added to each report.
 */
#include "engine/CompositionDebugText.h"

#include "engine/AudioFile.h"
#include "engine/CompositionDebugFacts.h"
#include "engine/DebugLines.h"
#include "engine/LoudnessMath.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"

namespace
{
// The two leading spaces belong to the result, so callers append it directly to a name: "kick"
// without analytics becomes "kick  [no analytics]". A null file adds nothing.
juce::String sampleLufsSuffix (const AudioFile* file)
{
    if (file == nullptr)
        return {};

    return file->hasAnalytics ? "  [" + debugLufsText (file->lufs) + "]" : juce::String ("  [no analytics]");
}

// Covers the legacy notice, the part's identity and the package's loudness span. An empty line is
// written before each "===" heading, not after the previous block, so blocks that are left out
// leave no gap.
void addHeader (DebugLines& lines, const Song& song, const ScorePart& part)
{
    if (song.legacy)
        lines << "Use Legacy Mode" << "Reason: chord-only package (no dedicated drums or bassLine loops)" << "";

    lines << debugPartTypeName (part.timeMarker.type)
          << "Part: " + debugUtf8 (part.currentPartName)
          << "Part name retries: " + juce::String (part.partNameRetries);

    if (song.legacy)
        lines << "Allowed parts: " + formatAllowedParts (part.timeMarker.allowedParts);

    lines << "" << "=== Package LUFS ===";
    const auto* controller = song.scoreController.get();

    // The null test has to stand first, as the flag is read through the controller.
    if (controller != nullptr && controller->hasLoopAnalytics)
        lines << "Min: " + debugLufsText (controller->minLoopLufs) << "Max: " + debugLufsText (controller->maxLoopLufs);
    else
        lines << "No loop analytics available (legacy mode)";
}

void addRankingLines (DebugLines& lines, const Song& song, const ScorePart& part)
{
    const auto& rankings = song.getPartLufsRankings();

    // Nothing has been written yet, so a song without rankings shows no heading for them.
    if (rankings.empty())
        return;

    const auto pool = partSelectionPoolFor (&part, song.legacy, rankings);
    const auto n = static_cast<int> (rankings.size());
    lines << "" << "=== Part LUFS rankings ===";

    for (int i = 0; i < n; ++i)
    {
        const auto& entry = rankings[static_cast<size_t> (i)];
        // The line is put together in full before it is added, because << ends the line at once.
        // An entry "A" ranked first with 4 loops starts "1. A", followed by its loudness and "(4
        // loops)".
        auto line = juce::String (i + 1) + ". " + debugUtf8 (entry.partName) + "  [" + debugLufsText (entry.lufs) + "]" + "  ("
                    + juce::String (entry.loopCount) + " loops)";

        // Position in the pool goes by the index from 0, not by the printed rank. This mark and
        // the one below are independent, so a line can carry both.
        if (pool.contains (i, n))
            line << "  <- " << pool.label;

        if (entry.partName == part.currentPartName)
            line << "  (current)";

        lines << line;
    }

    // In a legacy song the ranking is for information only, and this is said even if the pool has
    // parts. Otherwise an empty pool gets no explanation.
    if (song.legacy)
        lines << "Not used for part selection in legacy mode";
    else if (pool.count > 0)
        lines << pool.label + " selects from the " + (pool.fromTop ? "top " : "bottom ") + juce::String (pool.percent) + "% above ("
                     + juce::String (pool.count) + " parts, including LUFS ties)";
}

void addTargetLines (DebugLines& lines, const Song& song, const ScorePart& part)
{
    lines << "" << "=== Part LUFS targets ===";
    // The inner choice yields a plain character pointer, which cannot be joined to a literal with
    // +, hence the juce::String around it. song.legacy matters only when the part has no LUFS
    // target.
    lines << "Mode: " + juce::String (part.useLufsTarget ? "LUFS target" : (song.legacy ? "Use Legacy Mode" : "legacy loop count (no analytics)"));

    if (part.useLufsTarget)
    {
        // These lines are written only in LUFS mode, each limit beside the ratio held for it. The
        // combined value adds the current loops as powers, and the reachability check looks at all
        // samples of the song.
        lines << "Min target LUFS: " + debugLufsText (part.minTargetLoopLufs) + " (lufsRatio min: " + debugRatioText (part.lufsRatioMin) + ")"
              << "Max target LUFS: " + debugLufsText (part.maxTargetLoopLufs) + " (lufsRatio max: " + debugRatioText (part.lufsRatioMax) + ")"
              << "Max individual loop: " + debugLufsText (part.maxIndividualLoopLufs) + " (maxLufsRatio: " + debugRatioText (part.maxLufsRatio) + ")"
              << "Current loops combined: " + debugLufsText (combineLufs (part.collectLoopLufsValues (part.loopList)))
              << "Min LUFS reachable for partName: " + debugYesNo (part.canReachMinLoopLufsTarget (AudioFileList (song.samples)));
    }
    else
    {
        lines << "Legacy loop count: " + juce::String (part.loopCount);
    }

    // Kept in a variable because "Part full" needs it too: full loops alone are not enough, the
    // event list must also have reached eventCount.
    const auto loopsFull = part.isLoopsFull();
    lines << "Max loop count: " + juce::String (part.maxLoopCount) + "  (current: " + juce::String (static_cast<int> (part.loopList.files.size())) + ")"
          << "Event count: " + juce::String (part.eventCount) + "  (current: " + juce::String (static_cast<int> (part.eventList.files.size())) + ")"
          << "Loops full: " + debugYesNo (loopsFull)
          << "Part full: " + debugYesNo (loopsFull && static_cast<int64_t> (part.eventList.files.size()) >= part.eventCount);

    if (! part.lufsFallbackLoops.empty())
        lines << "LUFS fallback loops: " + juce::String (static_cast<int> (part.lufsFallbackLoops.size()));
}

void addCandidateLines (DebugLines& lines, const Song& song, const ScorePart& part)
{
    // With no part name the heading reads "(part)"; with the name "A" it reads "(part: A)".
    lines << "" << "=== Loop candidates (part" + (part.currentPartName.empty() ? juce::String() : ": " + debugUtf8 (part.currentPartName)) + ") ===";

    // Without a LUFS target there are no limits to judge candidates by, so none are collected.
    if (! part.useLufsTarget)
    {
        lines << "LUFS eligibility checks disabled (legacy mode)";
        return;
    }

    const auto candidates = collectLoopCandidates (&song, &part);

    // Returns before the limits are printed, unlike the Markdown report, which shows them even
    // when no candidate exists.
    if (candidates.empty())
    {
        lines << "None";
        return;
    }

    lines << "Max individual cap: " + debugLufsText (part.maxIndividualLoopLufs)
          << "Min combined target: " + debugLufsText (part.minTargetLoopLufs)
          << "Max combined target: " + debugLufsText (part.maxTargetLoopLufs);

    // Each candidate takes two lines, first its name and loudness, then an indented arrow with the
    // reason it was taken or refused.
    for (const auto& candidate : candidates)
        lines << debugUtf8 (candidate.audioFile->name) + sampleLufsSuffix (candidate.audioFile) << "  -> " + loopCandidateStatus (part, candidate.audioFile);
}

// Lists what was finally chosen. The theme stands apart from the loops because its loudness is not
// part of their combined value.
void addMaterial (DebugLines& lines, const ScorePart& part)
{
    lines << "" << "=== Theme (excluded from loop LUFS) ===";
    lines << (part.theme != nullptr ? debugUtf8 (part.theme->name) + sampleLufsSuffix (part.theme) : juce::String ("No theme"));

    lines << "" << "=== Loops ===";

    if (part.loopList.files.empty())
        lines << "None";

    // Null entries are passed over without a line. The fallback remark is asked for each loop,
    // since a part can hold normal and fallback loops together.
    for (auto* loop : part.loopList.files)
        if (loop != nullptr)
            lines << debugUtf8 (loop->name) + sampleLufsSuffix (loop) + (part.isLufsFallbackLoop (loop) ? "  (LUFS fallback - quietest eligible)" : "");

    lines << "" << "=== Events ===";

    if (part.eventList.files.empty())
        lines << "None";

    for (auto* event : part.eventList.files)
        if (event != nullptr)
            lines << debugUtf8 (event->name) + sampleLufsSuffix (event);
}
} // namespace

juce::String buildScorePartDebugText (const Song* song, const ScorePart* part)
{
    // Tested before anything is dereferenced, which is why song may be null in this case alone.
    if (part == nullptr)
        return "No score part for this section.";

    DebugLines lines;
    addHeader (lines, *song, *part);
    addRankingLines (lines, *song, *part);
    addTargetLines (lines, *song, *part);
    addCandidateLines (lines, *song, *part);
    addMaterial (lines, *part);
    return lines.toString();
}
