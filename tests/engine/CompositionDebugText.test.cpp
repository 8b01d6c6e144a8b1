/*
 * Checks the report that buildScorePartDebugText() writes for one score part: in legacy mode, with
 * loudness targets, and with neither. The fixture tests fill the inherited package and the part
 * first and call text() last, which sets up a short-lived song around the package and returns the
 * finished report. Two tests compare the whole report, so a changed word, blank line or section
 * order fails them, while the last one looks only at single lines.
 */
#include "engine/CompositionDebugText.h"
#include "engine/ScorePart.h"
#include "engine/Song.h"
#include "DebugReportSamples.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest builds a new fixture for every TEST_F, so the samples, the package and the part start
// fresh and no test sees the loops of another.
class DebugTextTest : public ::testing::Test, protected DebugReportSamples
{
protected:
    // Sets up the song anew on each call, from whatever the test has put into the package by then.
    // The report is returned by value, so it outlives the song, which is destroyed here.
    juce::String text()
    {
        Song song (nullptr);
        song.init (2, 44100.0, &package);
        // The controller is filled by hand, with -24.0 and -12.5 as the range printed under
        // "Package LUFS". The analytics flag is the opposite of song.legacy, so it has to be set
        // after init() has been given the package.
        song.scoreController = std::make_unique<ScoreController>();
        song.scoreController->hasLoopAnalytics = song.legacy ? false : true;
        song.scoreController->minLoopLufs = -24.0;
        song.scoreController->maxLoopLufs = -12.5;
        return buildScorePartDebugText (&song, &part);
    }

    ScorePart part;
};
} // namespace

// The song is null as well, so the answer for a missing part must not depend on it. Unlike the
// full reports below, this sentence doesn't end in a line feed.
TEST (CompositionDebugText, ANullPartIsOneLineWithoutLineFeed)
{
    EXPECT_EQ (buildScorePartDebugText (nullptr, nullptr), "No score part for this section.");
}

TEST_F (DebugTextTest, LegacyModeExplainsItselfAndSkipsTheLoudnessChecks)
{
    // A package whose only loop is a chords loop puts the song into legacy mode. Adding a drums
    // loop, as the other two fixture tests do, would take it out of that mode.
    auto* chords = loop ("chords.wav", LoopSubType::Chords, -20.0);
    package.partLufsRankings = { { "A", -18.0, 2 }, { "B", -25.5, 1 } };
    part.timeMarker.type = ScorePartType::BuildUp;
    part.currentPartName = "A";
    // The wanted counts 3, 5 and 2 are printed as set here, while "current: 1" and "current: 0"
    // come from the sizes of loopList.files and eventList.files.
    part.loopCount = 3;
    part.maxLoopCount = 5;
    part.eventCount = 2;
    part.loopList.files = { chords };

    // The section headings stay in legacy mode, but the package range and the candidates give way
    // to a notice, although chords.wav is measured at -20.0.
    EXPECT_EQ (text(), "Use Legacy Mode\n"
                       "Reason: chord-only package (no dedicated drums or bassLine loops)\n"
                       "\n"
                       "Build Up\n"
                       "Part: A\n"
                       "Part name retries: 0\n"
                       "Allowed parts: _None_\n"
                       "\n"
                       "=== Package LUFS ===\n"
                       "No loop analytics available (legacy mode)\n"
                       "\n"
                       "=== Part LUFS rankings ===\n"
                       "1. A  [-18.00 LUFS]  (2 loops)  (current)\n"
                       "2. B  [-25.50 LUFS]  (1 loops)\n"
                       "Not used for part selection in legacy mode\n"
                       "\n"
                       "=== Part LUFS targets ===\n"
                       "Mode: Use Legacy Mode\n"
                       "Legacy loop count: 3\n"
                       "Max loop count: 5  (current: 1)\n"
                       "Event count: 2  (current: 0)\n"
                       "Loops full: no\n"
                       "Part full: no\n"
                       "\n"
                       "=== Loop candidates (part: A) ===\n"
                       "LUFS eligibility checks disabled (legacy mode)\n"
                       "\n"
                       "=== Theme (excluded from loop LUFS) ===\n"
                       "No theme\n"
                       "\n"
                       "=== Loops ===\n"
                       "chords.wav  [-20.00 LUFS]\n"
                       "\n"
                       "=== Events ===\n"
                       "None\n");
}

// Candidates are listed with unmeasured.wav first and then from quiet to loud: -20, -16, -14, -9.
// Between them they show each outcome: no analytics, eligible, fallback, added and too loud. The
// melody, the theme and the loop of part B don't appear in that list at all.
TEST_F (DebugTextTest, LoudnessTargetsShowThePoolWithItsTiesAndEveryCandidate)
{
    auto* drums = loop ("drums.wav", LoopSubType::Drums, -14.0);
    auto* bass = loop ("bass.wav", LoopSubType::BassLine, -16.0);
    loop ("chords.wav", LoopSubType::Chords, -20.0);
    loop ("melody.wav", LoopSubType::Melody, -30.0); // a melody while the theme is one
    loop ("unmeasured.wav", LoopSubType::Chords, 0.0, false);
    loop ("loud.wav", LoopSubType::Chords, -9.0);
    // The current part is "A", so a loop that carries only "B" is left out of the candidates
    // instead of being listed as rejected.
    loop ("other.wav", LoopSubType::Chords, -21.0)->parts = { "B" };
    auto* theme = loop ("theme.wav", LoopSubType::Melody, -19.0);
    theme->isTheme = true;
    auto* crash = event ("crash.wav");

    // Climax: ceil (5 * 0.6) = 3 entries, grown by the two within 0.01 of the third.
    package.partLufsRankings = { { "C", -10.0, 3 }, { "A", -12.0, 4 }, { "B", -13.0, 2 }, { "D", -13.005, 1 }, { "E", -13.01, 1 } };
    // The part type decides which pool is marked in the rankings: Climax marks entries as "climax
    // pool", while the BuildUp report above has no such marks.
    part.timeMarker.type = ScorePartType::Climax;
    part.currentPartName = "A";
    part.partNameRetries = 1;
    part.useLufsTarget = true;
    // The selected loops are meant to land between the two targets: -14 and -16 combine as powers
    // to 10 * log10 (0.0398 + 0.0251) = -11.88, which is above -15 and below -11.
    part.minTargetLoopLufs = -15.0;
    part.maxTargetLoopLufs = -11.0;
    // This cap applies to each loop by itself: loud.wav at -9 lies above -12 and is rejected,
    // drums.wav at -14 passes.
    part.maxIndividualLoopLufs = -12.0;
    // The ratios are set by hand beside the targets and appear in brackets after them; nothing in
    // this test derives one from the other.
    part.lufsRatioMin = 1.15;
    part.lufsRatioMax = 1.95;
    part.maxLufsRatio = 1.0;
    part.maxLoopCount = 6;
    part.eventCount = 1;
    part.theme = theme;
    part.loopList.files = { drums, bass };
    // bass.wav is in this list as well as in loopList.files. That adds the fallback note to it in
    // both the candidates and the loops section, and gives the count of 1.
    part.lufsFallbackLoops = { bass };
    part.eventList.files = { crash };

    EXPECT_EQ (text(), "Climax\n"
                       "Part: A\n"
                       "Part name retries: 1\n"
                       "\n"
                       "=== Package LUFS ===\n"
                       "Min: -24.00 LUFS\n"
                       "Max: -12.50 LUFS\n"
                       "\n"
                       "=== Part LUFS rankings ===\n"
                       "1. C  [-10.00 LUFS]  (3 loops)  <- climax pool\n"
                       "2. A  [-12.00 LUFS]  (4 loops)  <- climax pool  (current)\n"
                       "3. B  [-13.00 LUFS]  (2 loops)  <- climax pool\n"
                       "4. D  [-13.01 LUFS]  (1 loops)  <- climax pool\n"
                       "5. E  [-13.01 LUFS]  (1 loops)  <- climax pool\n"
                       "climax pool selects from the top 60% above (5 parts, including LUFS ties)\n"
                       "\n"
                       "=== Part LUFS targets ===\n"
                       "Mode: LUFS target\n"
                       "Min target LUFS: -15.00 LUFS (lufsRatio min: 1.15)\n"
                       "Max target LUFS: -11.00 LUFS (lufsRatio max: 1.95)\n"
                       "Max individual loop: -12.00 LUFS (maxLufsRatio: 1.00)\n"
                       "Current loops combined: -11.88 LUFS\n"
                       "Min LUFS reachable for partName: yes\n"
                       "Max loop count: 6  (current: 2)\n"
                       "Event count: 1  (current: 1)\n"
                       "Loops full: no\n"
                       "Part full: no\n"
                       "LUFS fallback loops: 1\n"
                       "\n"
                       "=== Loop candidates (part: A) ===\n"
                       "Max individual cap: -12.00 LUFS\n"
                       "Min combined target: -15.00 LUFS\n"
                       "Max combined target: -11.00 LUFS\n"
                       "unmeasured.wav  [no analytics]\n"
                       "  -> rejected: no analytics\n"
                       "chords.wav  [-20.00 LUFS]\n"
                       "  -> eligible (not selected yet)\n"
                       "bass.wav  [-16.00 LUFS]\n"
                       "  -> added (LUFS fallback - quietest eligible)\n"
                       "drums.wav  [-14.00 LUFS]\n"
                       "  -> added\n"
                       "loud.wav  [-9.00 LUFS]\n"
                       "  -> rejected: too loud for individual cap\n"
                       "\n"
                       "=== Theme (excluded from loop LUFS) ===\n"
                       "theme.wav  [-19.00 LUFS]\n"
                       "\n"
                       "=== Loops ===\n"
                       "drums.wav  [-14.00 LUFS]\n"
                       "bass.wav  [-16.00 LUFS]  (LUFS fallback - quietest eligible)\n"
                       "\n"
                       "=== Events ===\n"
                       "crash.wav  [no analytics]\n");
}

TEST_F (DebugTextTest, WithoutTargetsOutsideLegacyModeTheModeNamesTheLoopCount)
{
    // The drums loop keeps the song out of legacy mode while the part has no loudness targets,
    // which leads to the third wording of the mode line.
    loop ("drums.wav", LoopSubType::Drums, -14.0);
    // For this type value the report has no title, so its first line is empty, and the sections
    // after it are still written.
    part.timeMarker.type = static_cast<ScorePartType> (9);

    const auto lines = juce::StringArray::fromLines (text());
    EXPECT_EQ (lines[0], "");
    EXPECT_TRUE (lines.contains ("Mode: legacy loop count (no analytics)"));
    // No part name is set, so the heading has "(part)" where the reports above have "(part: A)".
    EXPECT_TRUE (lines.contains ("=== Loop candidates (part) ==="));
    EXPECT_TRUE (lines.contains ("LUFS eligibility checks disabled (legacy mode)"));
    // The package has no rankings here, and the section is then dropped together with its heading.
    EXPECT_FALSE (lines.contains ("=== Part LUFS rankings ==="));
}
