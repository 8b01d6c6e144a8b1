/*
 * Compares the Markdown report on a composed section, and the log that joins such reports, with
 * exact expected text. Each test fills a package with samples and sets the fields of a part; the
 * fixture then ties package, score and analytics together in a song for the report builder. The
 * log adds package and feedback blocks and finds the part for each section by its start time. The
 * package's loops decide between LUFS mode and legacy mode, so they have to be added before song()
 * is called. One test also limits the memory taken while a long log is built.
 */
#include "engine/CompositionDebugMarkdown.h"
#include "AllocationCounter.h"
#include "engine/Score.h"
#include "engine/ScoreController.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"
#include "DebugReportSamples.h"

#include <gtest/gtest.h>

namespace
{
// The inherited samples supply the package and the loop() and event() helpers that add files to
// it.
class DebugMarkdownTest : public ::testing::Test, protected DebugReportSamples
{
protected:
    // Sets the song up again on each call, so it reflects the package as it is at that moment.
    // Samples added later are not seen until the next call.
    Song& song()
    {
        composed.init (2, 44100.0, &package);
        composed.scoreController = std::make_unique<ScoreController>();
        // Read after init(), which settles the mode from the package: a legacy package gets no
        // analytics, so the report leaves out the two limits set below.
        composed.scoreController->hasLoopAnalytics = ! composed.legacy;
        composed.scoreController->minLoopLufs = -24.0;
        composed.scoreController->maxLoopLufs = -12.5;
        // The controller points at the score of the fixture, so parts a test adds there are the
        // ones the log searches.
        composed.scoreController->score = &score;
        return composed;
    }

    // Takes the part as it stands, so a test sets its fields first and asks for the report last.
    juce::String report() { return buildScorePartDebugMarkdownImpl (&song(), &part); }

    ScorePart part;
    Score score;
    // Declared last and so destroyed first, while the score its controller points at still exists.
    Song composed { nullptr };
};

// Lets a test look for a whole line; searching the full text would also accept a match inside a
// longer line.
juce::StringArray linesOf (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, "\n", {});
}
} // namespace

TEST (CompositionDebugMarkdown, ANullPartIsOneLine)
{
    // A missing part is a normal input, and so is a missing song. The log prints the same sentence
    // for a section whose start matches no part.
    EXPECT_EQ (buildScorePartDebugMarkdownImpl (nullptr, nullptr), "_No score part for this section._\n");
}

TEST_F (DebugMarkdownTest, LoudnessTargetsReportPoolCandidatesThemeLoopsAndEvents)
{
    // The loops are added out of loudness order, while the candidate table is expected from quiet
    // to loud with the unmeasured one first.
    auto* drums = loop ("drums.wav", LoopSubType::Drums, -14.0);
    auto* bass = loop ("bass.wav", LoopSubType::BassLine, -16.0);
    loop ("chords.wav", LoopSubType::Chords, -20.0);
    // The level 0.0 comes without analytics, so the report must say so rather than print 0.00 LUFS
    // or reject the loop as too loud.
    loop ("unmeasured.wav", LoopSubType::Chords, 0.0, false);
    // At -9 this lies above the individual cap of -12 and is rejected. The backtick in the name
    // checks that it is escaped inside a code span.
    loop ("loud`s.wav", LoopSubType::Chords, -9.0);
    auto* theme = loop ("theme.wav", LoopSubType::Melody, -19.0);
    // A theme is kept out of the loop candidates and of the combined loudness, although its -19
    // would pass the cap; it has a section of its own.
    theme->isTheme = true;
    auto* crash = event ("crash.wav");

    // Climax takes the loud end: ceil (4 * 0.6) = 3 entries.
    package.partLufsRankings = { { "C", -10.0, 3 }, { "A", -12.0, 4 }, { "B", -13.0, 2 }, { "D", -20.0, 1 } };
    part.timeMarker.type = ScorePartType::Climax;
    // Matches the second ranking entry, which is therefore marked as current as well as in the
    // pool.
    part.currentPartName = "A";
    part.partNameRetries = 1;
    part.useLufsTarget = true;
    part.minTargetLoopLufs = -15.0;
    part.maxTargetLoopLufs = -11.0;
    part.maxIndividualLoopLufs = -12.0;
    part.lufsRatioMin = 1.15;
    // A negative ratio means that none is known and prints as N/A, while the target beside it is
    // still shown.
    part.lufsRatioMax = -1.0;
    part.maxLufsRatio = 1.0;
    // Two loops are chosen out of six, so the loops, and with them the part, are reported as not
    // full.
    part.maxLoopCount = 6;
    part.eventCount = 1;
    part.theme = theme;
    part.loopList.files = { drums, bass };
    // The bass is in both lists, so it shows as added and carries the fallback note in the
    // candidate table and in the loop table.
    part.lufsFallbackLoops = { bass };
    // The null entry counts towards the current number of events, 2, but gets no row of its own in
    // the event table.
    part.eventList.files = { crash, nullptr };

    // The whole text is compared, so blank lines and the order of sections matter too. The
    // combined level is a sum of powers, not of decibels: 10^-1.4 + 10^-1.6 is about 0.0649, which
    // is -11.88 LUFS and lies between the targets of -15 and -11.
    EXPECT_EQ (report(), "### Overview\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Type | Climax |\n"
                         "| Part | `A` |\n"
                         "| Part name retries | 1 |\n"
                         "\n"
                         "### Package LUFS\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Min | -24.00 LUFS |\n"
                         "| Max | -12.50 LUFS |\n"
                         "### Part LUFS rankings\n"
                         "\n"
                         "| Rank | Part | Combined LUFS | Loops | Notes |\n"
                         "| --- | --- | --- | --- | --- |\n"
                         "| 1 | `C` | -10.00 LUFS | 3 | climax pool |\n"
                         "| 2 | `A` | -12.00 LUFS | 4 | climax pool, current |\n"
                         "| 3 | `B` | -13.00 LUFS | 2 | climax pool |\n"
                         "| 4 | `D` | -20.00 LUFS | 1 | - |\n"
                         "\n"
                         "_climax pool selects from the top 60% parts above (3 parts, including LUFS ties)._\n"
                         "\n"
                         "### Part LUFS targets\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Mode | LUFS target |\n"
                         "| Min target LUFS | -15.00 LUFS (ratio: 1.15) |\n"
                         "| Max target LUFS | -11.00 LUFS (ratio: N/A) |\n"
                         "| Max individual loop | -12.00 LUFS (ratio: 1.00) |\n"
                         "| Current loops combined | -11.88 LUFS |\n"
                         "| Min LUFS reachable for partName | yes |\n"
                         "| Max loop count | 6 (current: 2) |\n"
                         "| Event count | 1 (current: 2) |\n"
                         "| Loops full | no |\n"
                         "| Part full | no |\n"
                         "| LUFS fallback loops | 1 |\n"
                         "\n"
                         "### Loop candidates (part: `A`)\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Max individual cap | -12.00 LUFS |\n"
                         "| Min combined target | -15.00 LUFS |\n"
                         "| Max combined target | -11.00 LUFS |\n"
                         "\n"
                         "| Sample | LUFS | Status |\n"
                         "| --- | --- | --- |\n"
                         "| `unmeasured.wav` | no analytics | rejected: no analytics |\n"
                         "| `chords.wav` | -20.00 LUFS | eligible (not selected yet) |\n"
                         "| `bass.wav` | -16.00 LUFS | added (LUFS fallback - quietest eligible) |\n"
                         "| `drums.wav` | -14.00 LUFS | added |\n"
                         "| `loud\\`s.wav` | -9.00 LUFS | rejected: too loud for individual cap |\n"
                         "\n"
                         "### Theme (excluded from loop LUFS)\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Sample | `theme.wav` |\n"
                         "| LUFS | -19.00 LUFS |\n"
                         "\n"
                         "### Loops\n"
                         "\n"
                         "| Sample | LUFS | Status |\n"
                         "| --- | --- | --- |\n"
                         "| `drums.wav` | -14.00 LUFS | normal |\n"
                         "| `bass.wav` | -16.00 LUFS | LUFS fallback - quietest eligible |\n"
                         "\n"
                         "### Events\n"
                         "\n"
                         "| Sample | LUFS |\n"
                         "| --- | --- |\n"
                         "| `crash.wav` | no analytics |\n");
}

TEST_F (DebugMarkdownTest, LegacyModeShowsAllowedPartsAndSkipsTheChecks)
{
    // A package with chords alone, without drums or a bass line, is what puts the song into legacy
    // mode.
    loop ("chords.wav", LoopSubType::Chords, -20.0);
    package.partLufsRankings = { { "A", -18.0, 2 } };
    // A value without a name must leave the type cell empty instead of failing.
    part.timeMarker.type = static_cast<ScorePartType> (9);
    part.timeMarker.allowedParts = { "A", "B" };
    part.loopCount = 3;
    // The null loop counts as one current loop but prints no row, so the table has a header and
    // nothing below it.
    part.loopList.files = { nullptr };

    // With a maximum of 0, one loop already makes the loops full; with 0 of 0 events the part is
    // full too. The ranking table still appears, with a note that it is not used for the choice.
    EXPECT_EQ (report(), "### Overview\n"
                         "\n"
                         "**Use Legacy Mode** - chord-only package (no dedicated drums or bassLine loops).\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Type |  |\n"
                         "| Part | `` |\n"
                         "| Part name retries | 0 |\n"
                         "| Allowed parts | A, B |\n"
                         "\n"
                         "### Package LUFS\n"
                         "\n"
                         "_No loop analytics available (legacy mode)_\n"
                         "### Part LUFS rankings\n"
                         "\n"
                         "| Rank | Part | Combined LUFS | Loops | Notes |\n"
                         "| --- | --- | --- | --- | --- |\n"
                         "| 1 | `A` | -18.00 LUFS | 2 | - |\n"
                         "\n"
                         "_Not used for part selection in legacy mode._\n"
                         "\n"
                         "### Part LUFS targets\n"
                         "\n"
                         "| Property | Value |\n"
                         "| --- | --- |\n"
                         "| Mode | Use Legacy Mode |\n"
                         "| Legacy loop count | 3 |\n"
                         "| Max loop count | 0 (current: 1) |\n"
                         "| Event count | 0 (current: 0) |\n"
                         "| Loops full | yes |\n"
                         "| Part full | yes |\n"
                         "\n"
                         "### Loop candidates\n"
                         "\n"
                         "_LUFS eligibility checks disabled (legacy mode)_\n"
                         "\n"
                         "### Theme (excluded from loop LUFS)\n"
                         "\n"
                         "_No theme_\n"
                         "\n"
                         "### Loops\n"
                         "\n"
                         "| Sample | LUFS | Status |\n"
                         "| --- | --- | --- |\n"
                         "\n"
                         "### Events\n"
                         "\n"
                         "_None_\n");
}

TEST_F (DebugMarkdownTest, WithoutRankingOrEligibleLoopTheTargetsFollowAndTheCapsStay)
{
    // The one drum loop is also a theme. It keeps the package out of legacy mode, yet it may not
    // be a candidate, so the candidate list comes out empty.
    loop ("drums.wav", LoopSubType::Drums, -5.0)->isTheme = true;
    part.timeMarker.type = ScorePartType::BuildUp;
    part.currentPartName = "A";
    part.useLufsTarget = true;

    const auto text = report();
    // Without rankings their section disappears altogether, heading included, and the targets
    // follow the package table directly.
    EXPECT_TRUE (text.contains ("| Max | -12.50 LUFS |\n### Part LUFS targets\n")) << text;
    // The caps are printed even with no candidate to apply them to; a target that was never set
    // shows as 0.00.
    EXPECT_TRUE (text.contains ("| Max combined target | 0.00 LUFS |\n\n_No candidates_\n\n### Theme")) << text;
}

//==============================================================================
TEST_F (DebugMarkdownTest, TheLogListsPackageFeedbackAndEverySectionByItsStart)
{
    loop ("drums.wav", LoopSubType::Drums, -14.0);
    // Sized before the references below are taken, since a later resize could move the parts and
    // leave them dangling.
    score.parts.resize (3);
    auto& first = score.parts[0];
    first.timeMarker.type = ScorePartType::Start;
    first.currentPartName = "I";
    auto& second = score.parts[1];
    second.timeMarker.type = ScorePartType::Climax;
    second.timeMarker.scoreTime = ScoreTime (2, 1, 0.5);
    second.currentPartName = "A";
    // A later part at the same start is never the one reported.
    score.parts[2] = second;
    // The copy shares its start with the part before it, so a search that took the last match
    // would report B instead of A.
    score.parts[2].currentPartName = "B";

    TimeMarker climax;
    climax.type = ScorePartType::Climax;
    // Bar 1, beat 5 is 4 + 5 = 9 beats from the start, and bar 2, beat 1 is 8 + 1 = 9. The section
    // must find its part by the time meant, not by equal bar and beat fields.
    climax.scoreTime = ScoreTime (1, 5, 0.5); // the same beat as bar 2, beat 1
    TimeMarker unmatched;
    unmatched.type = ScorePartType::BuildDown;
    // No part starts at bar 7. The heading still names the type, which therefore comes from the
    // marker.
    unmatched.scoreTime = ScoreTime (7, 0);

    CompositionDebugProject project;
    project.hasPackage = true;
    project.packageId = 42;
    project.packageName = "Deep `Blue`";
    // The empty first entry is left out of the log but keeps its number, so the output starts at
    // section 2. The default marker finds the first part, and the repeated climax is reported a
    // second time.
    project.sections = { std::nullopt, climax, TimeMarker(), unmatched, climax };

    const auto& composedSong = song();
    // The expected sections are built with the report function itself, because their content is
    // covered above; this test is about headings, separators and the choice of part.
    const auto climaxReport = buildScorePartDebugMarkdownImpl (&composedSong, &second);
    const auto startReport = buildScorePartDebugMarkdownImpl (&composedSong, &first);
    const juce::String separator ("\n---\n\n");

    // The comment mixes three kinds of line ending. Each one, with CR LF counted once, starts a
    // new quoted line, so four lines come out. A rating of 3 gives three filled and two empty
    // stars.
    EXPECT_EQ (buildCompositionDebugLog (&composedSong, project, { 3, "Too loud\r\nin the end\rreally\nthanks" }),
               juce::String ("# Composition debug log\n"
                             "\n"
                             "## Package\n"
                             "\n"
                             "| Property | Value |\n"
                             "| --- | --- |\n"
                             "| ID | 42 |\n"
                             "| Name | `Deep \\`Blue\\`` |\n"
                             "| Composition mode | LUFS target |\n"
                             "| Dedicated drums/bass loops | yes |\n"
                             "\n"
                             "\n"
                             "---\n"
                             "\n"
                             "## User feedback\n"
                             "\n"
                             "| Property | Value |\n"
                             "| --- | --- |\n")
                   + juce::String::fromUTF8 ("| Rating | 3/5 \u2605\u2605\u2605\u2606\u2606 |\n")
                   + "| Comment | See below |\n"
                     "\n"
                     "> Too loud\n"
                     "> in the end\n"
                     "> really\n"
                     "> thanks\n"
                     "\n"
                     "---\n"
                     "\n"
                   + separator + "## Section 2 - Climax\n\n" + climaxReport
                   + separator + "## Section 3 - Start\n\n" + startReport
                   + separator + "## Section 4 - Build Down\n\n_No score part for this section._\n"
                   + separator + "## Section 5 - Climax\n\n" + climaxReport);
}

TEST_F (DebugMarkdownTest, TheLogOfManySectionsIsBuiltWithoutCopyingItAgainForEachSection)
{
    // Appending each section to the log once copied the whole log so far: some 2 000 bytes taken
    // per byte of a log of 1 000 sections, and a log of 10 000 sections took minutes.
    loop ("drums.wav", LoopSubType::Drums, -14.0);
    loop ("chords.wav", LoopSubType::Chords, -20.0);
    constexpr int sections = 1000;
    CompositionDebugProject project;
    score.parts.resize (sections);

    for (int i = 0; i < sections; ++i)
    {
        auto& sectionPart = score.parts[static_cast<size_t> (i)];
        sectionPart.timeMarker.type = ScorePartType::Climax;
        // Sections start two beats apart, from beat 0 to beat 1998, so no two share a start and
        // each marker has one matching part.
        sectionPart.timeMarker.scoreTime = ScoreTime::fromWholeBeats (2 * i);
        sectionPart.currentPartName = "A";
        sectionPart.useLufsTarget = true;
        project.sections.push_back (sectionPart.timeMarker);
    }

    // The song is set up before the counter starts, so the count leaves out the fixture's own
    // allocations.
    const auto& composedSong = song();
    const AllocationCounter counter;
    const auto text = buildCompositionDebugLog (&composedSong, project, { 5, "Fine" });
    // Bytes allocated for each byte of finished log, a figure that stays about level as sections
    // are added if the work grows in line with the log.
    const auto bytesPerByte = static_cast<double> (counter.getBytes()) / static_cast<double> (text.getNumBytesAsUTF8());

    EXPECT_TRUE (text.contains ("\n## Section 1000 - Climax\n\n### Overview\n"));
    EXPECT_FALSE (text.contains ("_No score part for this section._")) << "every section finds its part";
    // Copying the log so far once for each of 1000 sections would take about 1000 / 2 = 500 bytes
    // per byte, far above this limit, while a fixed number of copies stays below it.
    EXPECT_LT (bytesPerByte, 64.0);
}

TEST_F (DebugMarkdownTest, PackageAndFeedbackBlocksFollowWhatIsKnown)
{
    // One row of the table below: the project and feedback to print, and lines that must appear
    // whole in the log.
    struct Case
    {
        const char* name;
        bool legacy;
        CompositionDebugProject project;
        QALogFeedback feedback;
        std::vector<juce::String> expectedLines;
    };

    // Ratings 0 and 6 both count as no feedback, and their comments are dropped with them. A name
    // that is absent reads as unknown, while a name that is present but empty prints as an empty
    // code span.
    const std::vector<Case> cases {
        { "no package, no rating", false, { false, -1, std::nullopt, {} }, { 0, "ignored" },
          { "_No package selected_", "_No user feedback provided_" } },
        { "unknown package name, rating without comment", false, { true, 7, std::nullopt, {} }, { 5, {} },
          { "| ID | 7 |", "| Name | _Unknown package_ |", "| Comment | _No comment_ |" } },
        { "legacy package, rating out of range", true, { true, 0, juce::String(), {} }, { 6, "x" },
          { "| Name | `` |", "| Composition mode | Use Legacy Mode |", "| Dedicated drums/bass loops | no |",
            "**Use Legacy Mode** - chord-only package (no dedicated drums or bassLine loops).", "_No user feedback provided_" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Samples from the round before have to go: a bass loop left in the package would keep the
        // legacy case out of legacy mode.
        files.clear();
        package.samples.clear();
        // This single loop settles the mode: chords alone make the package legacy, a bass line
        // does not.
        loop ("sample.wav", c.legacy ? LoopSubType::Chords : LoopSubType::BassLine, -14.0);

        // song() is called again for each case, so the mode is worked out from the sample just
        // added.
        const auto text = buildCompositionDebugLog (&song(), c.project, c.feedback);
        const auto lines = linesOf (text);

        for (const auto& expected : c.expectedLines)
            EXPECT_TRUE (lines.contains (expected)) << expected;

        // Comments from the two cases without a valid rating must not appear as quoted lines.
        EXPECT_EQ (lines.contains ("> x") || lines.contains ("> ignored"), false);
        EXPECT_TRUE (text.endsWith ("\n---\n\n")) << "a project without sections ends after the feedback";
    }
}
