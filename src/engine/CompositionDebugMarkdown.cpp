/*
 * Renders how a song was composed as Markdown, either for one section or as a complete log. Each
 * public builder at the end creates one DebugLines and hands it down through the add helpers,
 * which append their part of the report at once, so the order of the calls is the order of the
 * document. Most helpers gather rows in a StringPairArray and turn them into a table. Tables go in
 * through addBlock because they already end with a line feed, while single lines go in through <<,
 * which adds one. Nothing is kept between calls, and song and part are only read.
 */
#include "engine/CompositionDebugMarkdown.h"

#include "engine/AudioFile.h"
#include "engine/CompositionDebugFacts.h"
#include "engine/DebugLines.h"
#include "engine/LoudnessMath.h"
#include "engine/Score.h"
#include "engine/ScoreController.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"

#include <unordered_map>

namespace
{
const char* const legacyNote = "**Use Legacy Mode** - chord-only package (no dedicated drums or bassLine loops).";
const char* const noScorePart = "_No score part for this section._";

juce::String markdownInlineCode (const juce::String& text)
{
    return "`" + text.replace ("`", "\\`") + "`";
}

// Cells { "Min", "Max" } give "| Min | Max |" and a line feed. Because the row brings its own line
// feed it must be added with addBlock: << would put an empty line after it, and an empty line ends
// a Markdown table.
juce::String markdownTableRow (const juce::StringArray& cells)
{
    juce::String row ("|");

    for (const auto& cell : cells)
        row << " " << cell << " |";

    return row + "\n";
}

// Two columns give "| --- | --- |". The count must equal the number of header cells, or Markdown
// renderers do not recognise the table.
juce::String markdownTableSeparator (int columns)
{
    return "|" + juce::String::repeatedString (" --- |", columns) + "\n";
}

// Rows appear in the order in which the keys were first set. Setting a key again replaces its
// value instead of adding a row, so each property needs a key of its own.
juce::String markdownKeyValueTable (const juce::StringPairArray& pairs)
{
    // This answer ends with a line feed as well, so callers can pass the result to addBlock in
    // either case.
    if (pairs.size() == 0)
        return "_None_\n";

    auto table = markdownTableRow ({ "Property", "Value" }) + markdownTableSeparator (2);

    for (int i = 0; i < pairs.size(); ++i)
        table << markdownTableRow ({ pairs.getAllKeys()[i], pairs.getAllValues()[i] });

    return table;
}

// Keeps three cases apart: no file, a file without analytics, and a measured value. The lufs field
// is read only when hasAnalytics is set, so an unmeasured sample is not shown with a figure.
juce::String sampleLufsValue (const AudioFile* file)
{
    if (file == nullptr)
        return "N/A";

    return file->hasAnalytics ? debugLufsText (file->lufs) : juce::String ("no analytics");
}

void addOverview (DebugLines& lines, const Song& song, const ScorePart& part)
{
    lines << "### Overview" << "";

    if (song.legacy)
        lines << legacyNote << "";

    juce::StringPairArray pairs;
    pairs.set ("Type", debugPartTypeName (part.timeMarker.type));
    pairs.set ("Part", markdownInlineCode (debugUtf8 (part.currentPartName)));
    pairs.set ("Part name retries", juce::String (part.partNameRetries));

    if (song.legacy)
        pairs.set ("Allowed parts", formatAllowedParts (part.timeMarker.allowedParts));

    lines.addBlock (markdownKeyValueTable (pairs));
    // The table has already ended its last line, so this yields one empty line before the next
    // heading.
    lines << "";
}

void addPackageLufs (DebugLines& lines, const Song& song)
{
    lines << "### Package LUFS" << "";
    const auto* controller = song.scoreController.get();

    // The pointer is tested first because the flag lives in the controller. The minimum and
    // maximum below are read only when the flag says there are analytics.
    if (controller == nullptr || ! controller->hasLoopAnalytics)
    {
        lines << "_No loop analytics available (legacy mode)_";
        return;
    }

    juce::StringPairArray pairs;
    pairs.set ("Min", debugLufsText (controller->minLoopLufs));
    pairs.set ("Max", debugLufsText (controller->maxLoopLufs));
    lines.addBlock (markdownKeyValueTable (pairs));
}

// With the label "A", a part that is in the pool and also current gives "A, current"; one that is
// only current gives "current". A dash stands for neither, so that the cell is not blank.
juce::String rankingNotes (const PartSelectionPool& pool, bool inPool, bool current)
{
    juce::String notes (inPool ? pool.label : juce::String());

    if (current)
        notes << (notes.isEmpty() ? "" : ", ") << "current";

    return notes.isEmpty() ? juce::String ("-") : notes;
}

void addRankings (DebugLines& lines, const Song& song, const ScorePart& part)
{
    const auto& rankings = song.getPartLufsRankings();

    // Without rankings the heading is left out too, so the report goes straight on to the targets.
    if (rankings.empty())
        return;

    const auto pool = partSelectionPoolFor (&part, song.legacy, rankings);
    const auto n = static_cast<int> (rankings.size());
    // These literal rows carry no line feed, so they go through << like the rows below, unlike the
    // output of markdownTableRow.
    lines << "### Part LUFS rankings" << "" << "| Rank | Part | Combined LUFS | Loops | Notes |" << "| --- | --- | --- | --- | --- |";

    for (int i = 0; i < n; ++i)
    {
        const auto& entry = rankings[static_cast<size_t> (i)];
        // The printed rank counts from 1, but pool.contains takes the index from 0 along with the
        // number of rankings. The names are compared as stored; debugUtf8 is applied only for
        // display.
        lines << "| " + juce::String (i + 1) + " | " + markdownInlineCode (debugUtf8 (entry.partName)) + " | " + debugLufsText (entry.lufs)
                     + " | " + juce::String (entry.loopCount) + " | "
                     + rankingNotes (pool, pool.contains (i, n), entry.partName == part.currentPartName) + " |";
    }

    lines << "";

    // A legacy song gets the disclaimer whatever the pool holds. Otherwise the pool is explained
    // only if it has parts: label "A", fromTop and a count of 3 read "A selects from the top ...",
    // ending in "(3 parts, including LUFS ties)".
    if (song.legacy)
        lines << "_Not used for part selection in legacy mode._" << "";
    else if (pool.count > 0)
        lines << "_" + pool.label + " selects from the " + (pool.fromTop ? "top " : "bottom ") + juce::String (pool.percent)
                     + "% parts above (" + juce::String (pool.count) + " parts, including LUFS ties)._"
              << "";
}

juce::String withRatio (double lufs, double ratio)
{
    return debugLufsText (lufs) + " (ratio: " + debugRatioText (ratio) + ")";
}

// Shows what the section aims for beside what it holds now. The first rows depend on
// useLufsTarget; the counts and the two "full" rows are shown in either mode.
void addTargets (DebugLines& lines, const Song& song, const ScorePart& part)
{
    lines << "### Part LUFS targets" << "";

    juce::StringPairArray pairs;
    // useLufsTarget decides first. Only a part without a target is split further, by song.legacy,
    // into a legacy package and a song that falls back to counting loops.
    pairs.set ("Mode", part.useLufsTarget ? "LUFS target" : (song.legacy ? "Use Legacy Mode" : "legacy loop count (no analytics)"));

    if (part.useLufsTarget)
    {
        pairs.set ("Min target LUFS", withRatio (part.minTargetLoopLufs, part.lufsRatioMin));
        pairs.set ("Max target LUFS", withRatio (part.maxTargetLoopLufs, part.lufsRatioMax));
        pairs.set ("Max individual loop", withRatio (part.maxIndividualLoopLufs, part.maxLufsRatio));
        // The loops are added as powers, not averaged: two loops of -20 LUFS combine to about -17.
        pairs.set ("Current loops combined", debugLufsText (combineLufs (part.collectLoopLufsValues (part.loopList))));
        // The question is put to all samples of the song, not just to the loops already chosen, so
        // the answer tells whether the material could meet the minimum.
        pairs.set ("Min LUFS reachable for partName", debugYesNo (part.canReachMinLoopLufsTarget (AudioFileList (song.samples))));
    }
    else
    {
        pairs.set ("Legacy loop count", juce::String (part.loopCount));
    }

    // Asked once and used for both rows below, so that "Loops full" and "Part full" rest on the
    // same answer.
    const auto loopsFull = part.isLoopsFull();
    // The current counts are plain list sizes. A null entry would be counted here although
    // addLoops and addEvents skip it in their tables.
    pairs.set ("Max loop count", juce::String (part.maxLoopCount) + " (current: " + juce::String (static_cast<int> (part.loopList.files.size())) + ")");
    pairs.set ("Event count", juce::String (part.eventCount) + " (current: " + juce::String (static_cast<int> (part.eventList.files.size())) + ")");
    pairs.set ("Loops full", debugYesNo (loopsFull));
    // A part is full only when its loops are full and its events have reached eventCount. The size
    // is made signed first, so that a negative count is not compared as a huge unsigned number.
    pairs.set ("Part full", debugYesNo (loopsFull && static_cast<int64_t> (part.eventList.files.size()) >= part.eventCount));

    if (! part.lufsFallbackLoops.empty())
        pairs.set ("LUFS fallback loops", juce::String (static_cast<int> (part.lufsFallbackLoops.size())));

    lines.addBlock (markdownKeyValueTable (pairs));
    lines << "";
}

// Called only for parts with a LUFS target, since the three limits shown first are what the
// candidates are judged by. They are printed even when there are no candidates.
void addCandidateTable (DebugLines& lines, const Song& song, const ScorePart& part)
{
    juce::StringPairArray pairs;
    pairs.set ("Max individual cap", debugLufsText (part.maxIndividualLoopLufs));
    pairs.set ("Min combined target", debugLufsText (part.minTargetLoopLufs));
    pairs.set ("Max combined target", debugLufsText (part.maxTargetLoopLufs));
    lines.addBlock (markdownKeyValueTable (pairs));
    // This empty line ends the limits table. Without it the header of the candidate table would be
    // read as further rows of the first one.
    lines << "";

    const auto candidates = collectLoopCandidates (&song, &part);

    if (candidates.empty())
    {
        lines << "_No candidates_";
        // Leaving here is enough, as addCandidates adds the closing empty line for every outcome.
        return;
    }

    lines.addBlock (markdownTableRow ({ "Sample", "LUFS", "Status" }) + markdownTableSeparator (3));

    // The name is read through audioFile without a test, so each candidate must carry a file. The
    // status is worked out against the part as it is now, with the loops it already holds.
    for (const auto& candidate : candidates)
        lines.addBlock (markdownTableRow ({ markdownInlineCode (debugUtf8 (candidate.audioFile->name)), sampleLufsValue (candidate.audioFile),
                                            loopCandidateStatus (part, candidate.audioFile) }));
}

void addCandidates (DebugLines& lines, const Song& song, const ScorePart& part)
{
    const auto name = debugUtf8 (part.currentPartName);
    // An empty part name drops the whole bracket, rather than leaving an empty pair of backticks
    // in the heading.
    lines << "### Loop candidates" + (name.isEmpty() ? juce::String() : " (part: " + markdownInlineCode (name) + ")") << "";

    if (part.useLufsTarget)
        addCandidateTable (lines, song, part);
    else
        lines << "_LUFS eligibility checks disabled (legacy mode)_";

    lines << "";
}

void addTheme (DebugLines& lines, const ScorePart& part)
{
    lines << "### Theme (excluded from loop LUFS)" << "";

    // A section without a theme is an ordinary case, and the name below may be read only once this
    // is ruled out.
    if (part.theme == nullptr)
    {
        lines << "_No theme_";
    }
    else
    {
        juce::StringPairArray pairs;
        pairs.set ("Sample", markdownInlineCode (debugUtf8 (part.theme->name)));
        pairs.set ("LUFS", sampleLufsValue (part.theme));
        lines.addBlock (markdownKeyValueTable (pairs));
    }

    lines << "";
}

void addLoops (DebugLines& lines, const ScorePart& part)
{
    lines << "### Loops" << "";

    // The table header is written only if the list has entries. For an empty list the loop below
    // does nothing, so "_None_" stands alone.
    if (part.loopList.files.empty())
        lines << "_None_";
    else
        lines.addBlock (markdownTableRow ({ "Sample", "LUFS", "Status" }) + markdownTableSeparator (3));

    for (auto* loop : part.loopList.files)
        if (loop != nullptr)
            lines.addBlock (markdownTableRow ({ markdownInlineCode (debugUtf8 (loop->name)), sampleLufsValue (loop),
                                                part.isLufsFallbackLoop (loop) ? "LUFS fallback - quietest eligible" : "normal" }));

    lines << "";
}

// Comes last in a section's report and adds no empty line after itself; buildCompositionDebugLog
// puts one in before the rule that precedes the next section.
void addEvents (DebugLines& lines, const ScorePart& part)
{
    lines << "### Events" << "";

    if (part.eventList.files.empty())
        lines << "_None_";
    else
        lines.addBlock (markdownTableRow ({ "Sample", "LUFS" }) + markdownTableSeparator (2));

    for (auto* event : part.eventList.files)
        if (event != nullptr)
            lines.addBlock (markdownTableRow ({ markdownInlineCode (debugUtf8 (event->name)), sampleLufsValue (event) }));
}

//==============================================================================
bool hasDedicatedDrumsOrBass (const Song& song)
{
    // Both conditions must hold: a sample with the Drums or BassLine subtype that is not of type
    // Loop does not count. Null entries are skipped, and the first match ends the search.
    for (const auto* file : song.samples)
        if (file != nullptr && file->type == SampleType::Loop
            && (file->loopSubType == LoopSubType::Drums || file->loopSubType == LoopSubType::BassLine))
            return true;

    return false;
}

void addPackage (DebugLines& lines, const Song& song, const CompositionDebugProject& project)
{
    lines << "## Package" << "";

    // Returning here also leaves out the legacy note, which describes a package.
    if (! project.hasPackage)
    {
        lines << "_No package selected_" << "";
        return;
    }

    juce::StringPairArray pairs;
    pairs.set ("ID", juce::String (project.packageId));
    // The id can be known while the name is not, so the table is still written, with a placeholder
    // for the name.
    pairs.set ("Name", project.packageName.has_value() ? markdownInlineCode (*project.packageName) : juce::String ("_Unknown package_"));
    pairs.set ("Composition mode", song.legacy ? "Use Legacy Mode" : "LUFS target");
    // Determined from the samples and not from song.legacy, so this row can be compared with the
    // composition mode above it.
    pairs.set ("Dedicated drums/bass loops", debugYesNo (hasDedicatedDrumsOrBass (song)));
    lines.addBlock (markdownKeyValueTable (pairs));
    lines << "" << "";

    if (song.legacy)
        lines << legacyNote << "";
}

// A rating of 3 gives three filled stars and two hollow ones; the result is five characters long
// for every rating.
juce::String ratingStars (int rating)
{
    juce::String stars;

    for (int s = 1; s <= 5; ++s)
        stars << juce::String::charToString (rating >= s ? juce::juce_wchar (0x2605) : juce::juce_wchar (0x2606));

    return stars;
}

void addFeedback (DebugLines& lines, const QALogFeedback& feedback)
{
    lines << "## User feedback" << "";

    // A rating outside 1 to 5 counts as no feedback at all, and a comment that came with it is not
    // printed either.
    if (feedback.rating < 1 || feedback.rating > 5)
    {
        // The empty line before the rule matters: "---" directly below a line of text would turn
        // that text into a Markdown heading.
        lines << "_No user feedback provided_" << "" << "---" << "";
        return;
    }

    const auto hasComment = feedback.comment.isNotEmpty();
    juce::StringPairArray pairs;
    pairs.set ("Rating", juce::String (feedback.rating) + "/5 " + ratingStars (feedback.rating));
    pairs.set ("Comment", hasComment ? "See below" : "_No comment_");
    lines.addBlock (markdownKeyValueTable (pairs));

    if (hasComment)
    {
        lines << "";

        // Each line gets its own marker, empty ones included, so that a comment of several
        // paragraphs remains one quote.
        for (const auto& line : juce::StringArray::fromLines (feedback.comment))
            lines << "> " + line;
    }

    lines << "" << "---" << "";
}

using PartsByStart = std::unordered_map<double, const ScorePart*>;

/** The first of the score's parts at each start in beats, built once so that each section
    finds its part without searching them all. Exact equality: a part that starts a fraction of
    a beat elsewhere is another section's. */
PartsByStart indexPartsByStart (const Song& song)
{
    PartsByStart parts;
    const auto* controller = song.scoreController.get();

    // With no score the index stays empty, and every section is then reported as having no score
    // part.
    if (controller == nullptr || controller->score == nullptr)
        return parts;

    parts.reserve (controller->score->parts.size());

    // emplace keeps the first entry for a key: parts at beats 0, 16 and 16 leave two entries, and
    // the third part is ignored. The loop variable must be a reference, because the stored
    // pointers lead into the score's own list and hold only while that list is unchanged.
    for (const auto& part : controller->score->parts)
        parts.emplace (part.timeMarker.scoreTime.inBeats(), &part);

    return parts;
}

// The start goes through inBeats just as the keys did, which is what makes exact matching work. No
// match gives null, which the section report accepts.
const ScorePart* findPartStartingAt (const PartsByStart& parts, const ScoreTime& start)
{
    const auto found = parts.find (start.inBeats());
    return found != parts.end() ? found->second : nullptr;
}
} // namespace

juce::String buildScorePartDebugMarkdownImpl (const Song* song, const ScorePart* part)
{
    // Must come before the calls below, which dereference both pointers. The added line feed lets
    // the log append this answer with addBlock like a full report.
    if (part == nullptr)
        return juce::String (noScorePart) + "\n";

    DebugLines lines;
    addOverview (lines, *song, *part);
    addPackageLufs (lines, *song);
    addRankings (lines, *song, *part);
    addTargets (lines, *song, *part);
    addCandidates (lines, *song, *part);
    addTheme (lines, *part);
    addLoops (lines, *part);
    addEvents (lines, *part);
    return lines.toString();
}

juce::String buildCompositionDebugLog (const Song* song, const CompositionDebugProject& project, const QALogFeedback& feedback)
{
    DebugLines lines;
    lines << "# Composition debug log" << "";
    addPackage (lines, *song, project);
    lines << "---" << "";
    addFeedback (lines, feedback);
    // Built once before the loop and used only within this call, while the song it points into is
    // in place.
    const auto parts = indexPartsByStart (*song);

    for (size_t i = 0; i < project.sections.size(); ++i)
    {
        const auto& section = project.sections[i];

        // Missing sections are skipped but keep their number: if the second of three is missing,
        // the headings read 1 and 3.
        if (! section.has_value())
            continue;

        // The feedback block already ends with a rule, so none is needed ahead of the first list
        // position.
        if (i > 0)
            lines << "" << "---" << "";

        lines << "## Section " + juce::String (static_cast<int> (i) + 1) + " - " + debugPartTypeName (section->type) << "";
        lines.addBlock (buildScorePartDebugMarkdownImpl (song, findPartStartingAt (parts, section->scoreTime)));
    }

    return lines.toString();
}
