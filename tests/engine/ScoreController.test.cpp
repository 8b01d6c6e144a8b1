/*
 * Composes score parts from hand-made candidates and checks the name, theme, loops, events, counts
 * and loudness targets that makePart leaves on them. Most tests build a Composition, add its
 * sections and then call compose, which passes one section and a candidate list to the controller.
 * Where draws matter, a scripted random source replaces the usual one for a scope, so a test can
 * state the exact draws or that none happen. Other tests call the name pools, the drum shuffle and
 * the ordering functions directly.
 */
#include "LufsTargetExpectations.h"
#include "SampleBank.h"
#include "ScriptedRandomSource.h"
#include "SeededRandomSource.h"
#include "engine/Package.h"
#include "engine/Score.h"
#include "engine/ScoreController.h"
#include "tables/PartDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using Files = std::vector<AudioFile*>;
using Names = std::vector<std::string>;

/** A score of hand-made sections and a controller composing it at 120 bpm. */
struct Composition
{
    // The controller keeps the address of this object's own score, so a Composition must stay
    // where it was built: a copy's controller would still point to the first score.
    Composition()
    {
        controller.bpm = 120.0;
        controller.lengthSeconds = 60.0;
        controller.score = &score;
    }

    /** Adds a section; add them all before taking references to parts. */
    void addSection (ScorePartType type, ScoreTime start, Names allowed)
    {
        TimeMarker marker;
        marker.type = type;
        marker.scoreTime = start;
        marker.allowedParts = std::move (allowed);
        // Ids count from 1 in order of adding: the first section finds an empty list and gets 0 +
        // 1.
        marker.uniqueId = static_cast<int64_t> (score.parts.size()) + 1;
        score.parts.emplace_back (marker);
    }

    // Returns the section in the score itself, not a copy, so the caller reads what makePart
    // wrote. The index must belong to a section added before.
    ScorePart& compose (size_t index, AudioFileList candidates, bool shuffle = false, const std::string& excluded = {})
    {
        controller.makePart (&score.parts[index], std::move (candidates), shuffle, excluded);
        return score.parts[index];
    }

    // Declared first and therefore destroyed last, so the samples outlive the score and the
    // controller that point to them.
    SampleBank bank;
    Score score;
    ScoreController controller;
};
} // namespace

TEST (ScoreController, startWithoutAnalyticsTakesItsCountsWithoutTargetsOrDraws)
{
    Composition c;
    auto* chords = c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" });
    auto* bass = c.bank.loop (LoopSubType::BassLine, SampleBank::noAnalytics, { "A" });
    auto* melody = c.bank.loop (LoopSubType::Melody, SampleBank::noAnalytics, { "A" });
    auto* drum = c.bank.loop (LoopSubType::Drums, SampleBank::noAnalytics, { "A" });
    auto* drum2 = c.bank.loop (LoopSubType::Drums, SampleBank::noAnalytics, { "A" });
    auto* chords2 = c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" });
    auto* riser = c.bank.event (EventSubType::Riser);
    auto* crash = c.bank.event (EventSubType::Crash);
    c.addSection (ScorePartType::Start, {}, { "A" });

    // Nothing is scripted, and the counters are compared with 0 at the end: fixed counts and
    // shuffle off must not touch the random source at all.
    ScriptedRandomSource noDraws;
    RandomSource::ScopedOverride scoped (noDraws);
    const auto& part = c.compose (0, listOf ({ chords, bass, melody, drum, drum2, chords2, riser, crash }));

    EXPECT_EQ (part.currentPartName, "A");
    EXPECT_EQ (part.theme, melody) << "without a flagged theme a melody loop becomes the theme";
    // The four loops fill maxLoopCount. The first drum moves up to second place, ahead of the bass
    // that was listed before it, and chords2, the last loop listed, is not among them.
    EXPECT_EQ (part.loopList.files, (Files { chords, drum, bass, drum2 }));
    EXPECT_EQ (part.eventList.files, (Files { riser })) << "a part at beat 0 opens with a riser, never a crash";
    EXPECT_TRUE (part.isLastPart);
    expectNoLufsTargets (part);
    EXPECT_EQ (part.maxLoopCount, 4);
    EXPECT_EQ (part.eventCount, 1);
    EXPECT_EQ (part.partNameRetries, 0);
    EXPECT_FALSE (c.controller.hasLoopAnalytics);
    EXPECT_EQ (noDraws.drawCount + noDraws.shuffleCount, 0);
}

TEST (ScoreController, loudnessTargetsScaleThePackagesLoopSpanByTheRowsRatios)
{
    struct Case
    {
        const char* what;
        ScorePartType type;
        bool legacy;
        bool targets;
        double minTarget, maxTarget, cap, ratioMin, ratioMax, capRatio;
    };

    // The measured loops run from -30 to -10, a span of 20, and each limit is -30 + 20 * ratio.
    // For the climax that gives -30 + 23 = -7, -30 + 39 = 9 and a cap of -30 + 20 = -10; for the
    // start -17, -12 and -16. Rows without targets expect limits of 0 and ratios of -1.
    const Case cases[] = {
        { "climax", ScorePartType::Climax, false, true, -7.0, 9.0, -10.0, 1.15, 1.95, 1.0 },
        { "start", ScorePartType::Start, false, true, -30.0 + 20.0 * 0.65, -30.0 + 20.0 * 0.9, -30.0 + 20.0 * 0.7, 0.65, 0.9, 0.7 },
        { "legacy climax", ScorePartType::Climax, true, false, 0.0, 0.0, 0.0, -1.0, -1.0, -1.0 },
        { "silence takes no loops", ScorePartType::Silence, false, false, 0.0, 0.0, 0.0, -1.0, -1.0, -1.0 },
    };

    for (const auto& k : cases)
    {
        Composition c;
        c.controller.legacyMode = k.legacy;
        c.addSection (k.type, { 2, 0 }, { "A" });
        ScriptedRandomSource noDraws;
        RandomSource::ScopedOverride scoped (noDraws);

        // The third loop has no analytics but stores a lufs of 0.0. Were it counted, the loudest
        // loop would be 0.0 instead of -10 and every limit would shift.
        const auto& part = c.compose (0, listOf ({ c.bank.loop (LoopSubType::Chords, -30.0, { "A" }),
                                                   c.bank.loop (LoopSubType::BassLine, -10.0, { "A" }),
                                                   c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }),
                                                   c.bank.event (EventSubType::Crash) }));

        EXPECT_EQ (part.useLufsTarget, k.targets) << k.what;
        EXPECT_DOUBLE_EQ (part.minTargetLoopLufs, k.minTarget) << k.what;
        EXPECT_DOUBLE_EQ (part.maxTargetLoopLufs, k.maxTarget) << k.what;
        EXPECT_DOUBLE_EQ (part.maxIndividualLoopLufs, k.cap) << k.what;
        EXPECT_EQ (part.lufsRatioMin, k.ratioMin) << k.what;
        EXPECT_EQ (part.lufsRatioMax, k.ratioMax) << k.what;
        EXPECT_EQ (part.maxLufsRatio, k.capRatio) << k.what;
        // The span is recorded on the controller in every row, including legacy mode and silence,
        // where the part itself gets no targets.
        EXPECT_EQ (c.controller.minLoopLufs, -30.0);
        EXPECT_EQ (c.controller.maxLoopLufs, -10.0);
        EXPECT_TRUE (c.controller.hasLoopAnalytics);
    }
}

TEST (ScoreController, fallbackTopsLoopsUpWithTheQuietestRefusedLoop)
{
    Composition c;
    auto* theme = c.bank.loop (LoopSubType::Melody, -25.0, { "A" });
    theme->isTheme = true;
    auto* chords = c.bank.loop (LoopSubType::Chords, -30.0, { "A" });
    auto* bass = c.bank.loop (LoopSubType::BassLine, -20.0, { "A" });
    // At -10 this loop is louder than the cap of -12 worked out below, while the bass at -20 stays
    // under it. It is the only candidate refused for loudness, so it can come in only as the
    // fallback.
    auto* loudChords = c.bank.loop (LoopSubType::Chords, -10.0, { "A" });
    auto* drum = c.bank.loop (LoopSubType::Drums, -28.0, { "A" });
    auto* melody = c.bank.loop (LoopSubType::Melody, -29.0, { "A" });
    c.addSection (ScorePartType::BuildUp, { 2, 0 }, { "A" });

    ScriptedRandomSource noDraws;
    RandomSource::ScopedOverride scoped (noDraws);
    const auto& part = c.compose (0, listOf ({ chords, bass, loudChords, drum, theme, melody }));

    // Build Up over -30 .. -10: targets -12 .. -7, a single loop at most -12.
    EXPECT_DOUBLE_EQ (part.maxIndividualLoopLufs, -12.0);
    EXPECT_EQ (part.theme, theme);
    // The fallback loop stands last, behind the three that passed the cap. The fallback happens
    // within the same attempt, so no other name is tried and partNameRetries stays 0.
    EXPECT_EQ (part.loopList.files, (Files { chords, drum, bass, loudChords }))
        << "the drum follows the chords; the melody stays out beside the melody theme";
    EXPECT_EQ (part.lufsFallbackLoops.size(), 1u);
    EXPECT_TRUE (part.isLufsFallbackLoop (loudChords));
    EXPECT_EQ (part.partNameRetries, 0);
}

TEST (ScoreController, aThemeRefusedByTheRulesGivesWayToAMelodyLoop)
{
    Composition c;
    // The flagged theme carries only B while the section allows only A, so the flag alone must not
    // win. The unflagged melody of B is refused for the same reason, although it is listed before
    // the melody of A.
    auto* themeOfB = c.bank.loop (LoopSubType::Melody, SampleBank::noAnalytics, { "B" });
    themeOfB->isTheme = true;
    auto* melodyOfB = c.bank.loop (LoopSubType::Melody, SampleBank::noAnalytics, { "B" });
    auto* melodyOfA = c.bank.loop (LoopSubType::Melody, SampleBank::noAnalytics, { "A" });
    auto* chords = c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" });
    c.addSection (ScorePartType::BuildUp, { 2, 0 }, { "A" });
    // Added before the first compose so that the reference to part 0 stays valid; it also makes
    // part 0 no longer the last part.
    c.addSection (ScorePartType::SonicLogo, { 8, 0 }, { "A" });

    const auto& part = c.compose (0, listOf ({ themeOfB, melodyOfB, chords, melodyOfA }));
    EXPECT_EQ (part.theme, melodyOfA);
    EXPECT_EQ (part.loopList.files, (Files { chords }));
    EXPECT_FALSE (part.isLastPart);

    const auto& logoPart = c.compose (1, listOf ({ themeOfB, chords, melodyOfA }));
    EXPECT_EQ (logoPart.theme, nullptr) << "a part that picks no theme leaves the themes among the candidates";
}

TEST (ScoreController, partNamesAvoidTheExcludedNameAndTheNeighbours)
{
    struct Case
    {
        const char* what;
        Names allowed;
        std::string excluded;
        std::string previous, next;
        std::string expectedName;
        int retries;
    };

    // Where every name is taken by a neighbour, the previous one weighs more: with A and B
    // allowed, A before and B after, the result is B, which repeats only the next part. Likewise
    // an excluded name is used again when it is the only one allowed.
    const Case cases[] = {
        { "reshuffle takes another name", { "A", "B" }, "A", {}, {}, "B", 0 },
        { "reshuffle with a single name keeps it", { "A" }, "A", {}, {}, "A", 0 },
        { "away from both neighbours", { "A", "B", "C" }, {}, "A", "B", "C", 0 },
        { "away from the previous one before the next", { "A", "B" }, {}, "A", "B", "B", 0 },
        { "no names", {}, {}, {}, {}, "", 0 },
    };

    for (const auto& k : cases)
    {
        Composition c;
        c.addSection (ScorePartType::BuildUp, { 1, 0 }, { "X" });
        c.addSection (ScorePartType::BuildUp, { 2, 0 }, k.allowed);
        c.addSection (ScorePartType::BuildUp, { 3, 0 }, { "X" });
        // The neighbours are not composed; their names are written by hand because makePart for
        // part 1 compares against them. An empty name stands for a neighbour without one.
        c.score.parts[0].currentPartName = k.previous;
        c.score.parts[2].currentPartName = k.next;
        Files loops;

        // Each name gets a chords loop, so no first choice fails for want of loops and retries
        // stay 0. The expected name is thus the result of the choice alone.
        for (const auto* name : { "A", "B", "C" })
            loops.push_back (c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { name }));

        const auto& part = c.compose (1, listOf (loops), false, k.excluded);

        EXPECT_EQ (part.currentPartName, k.expectedName) << k.what;
        EXPECT_EQ (part.partNameRetries, k.retries) << k.what;
        EXPECT_FALSE (part.loopList.files.empty()) << k.what << ": keeps the last attempt's loops";
    }
}

TEST (ScoreController, failingNamesAreTriedInOrderOrDrawnAndTheLastAttemptStays)
{
    struct Case
    {
        const char* what;
        bool shuffle;
        std::vector<int> script;
        std::vector<uint32_t> seeds;
        const char* namesWithLoops;
        std::string expectedName;
        int retries, draws;
    };

    // In the third row the first draw takes index 2 of A, B, C, which is C. The second takes index
    // 1 of the remaining A and B, which is B. Only A is then left, which needs no draw: three
    // attempts, two retries, two draws. The seeds are one for each attempt, so the row that
    // succeeds at once has a single seed.
    const Case cases[] = {
        { "in order, all failing", false, {}, {}, "", "C", 2, 0 },
        { "in order, the last succeeding", false, {}, {}, "C", "C", 2, 0 },
        { "drawn: C, then B of A and B, then A alone", true, { 2, 1 }, { 1, 2, 3 }, "A", "A", 2, 2 },
        { "drawn: B at once", true, { 1 }, { 1 }, "B", "B", 0, 1 },
    };

    for (const auto& k : cases)
    {
        Composition c;
        c.addSection (ScorePartType::BuildUp, { 2, 0 }, { "A", "B", "C" });
        auto* crash = c.bank.event (EventSubType::Crash);
        // This drum loop belongs to A, yet the first row still expects A to fail and the search to
        // run on to C: a name does not succeed through a drum alone.
        Files candidates { crash, c.bank.loop (LoopSubType::Drums, SampleBank::noAnalytics, { "A" }) };

        // Adds one chords loop for each character, so an empty string adds none and every name
        // fails.
        for (const auto* name = k.namesWithLoops; *name != 0; ++name)
            candidates.push_back (c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { std::string (1, *name) }));

        ScriptedRandomSource source (k.script, k.seeds);
        RandomSource::ScopedOverride scoped (source);
        const auto& part = c.compose (0, listOf (candidates), k.shuffle);

        EXPECT_EQ (part.currentPartName, k.expectedName) << k.what;
        EXPECT_EQ (part.partNameRetries, k.retries) << k.what;
        // The crash is expected once even after three attempts, so events gathered by a dropped
        // attempt must not pile up on the part.
        EXPECT_EQ (part.eventList.files, (Files { crash })) << k.what;
        EXPECT_EQ (source.drawCount, k.draws) << k.what;
        // Leftover script would mean fewer draws than the row describes, so this catches an
        // attempt that was skipped.
        EXPECT_EQ (source.remaining(), 0u) << k.what;
    }
}

TEST (ScoreController, sonicLogoTakesOnlyTheSoundLogoWhateverItsNames)
{
    Composition c;
    c.addSection (ScorePartType::Climax, { 0, 0 }, { "A" });
    c.addSection (ScorePartType::SonicLogo, { 8, 0 }, { "A", "B" });
    auto* logo = c.bank.event (EventSubType::SonicSignature);
    // Chords exist for both names and a crash is offered too, so the empty loop list and the
    // single event come from the section type and not from a lack of candidates.
    const auto candidates = listOf ({ c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }),
                                      c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "B" }),
                                      c.bank.event (EventSubType::Crash), logo });

    const auto& part = c.compose (1, candidates);

    EXPECT_TRUE (part.loopList.files.empty());
    EXPECT_EQ (part.eventList.files, (Files { logo }));
    EXPECT_EQ (part.theme, nullptr);
    // Two allowed names make a first attempt and one retry.
    EXPECT_EQ (part.partNameRetries, 1) << "a part without loops tries every name";
    EXPECT_TRUE (part.isLastPart);
}

TEST (ScoreController, climaxAddsADrumFromTheLoudestHalfAfterChordsEvenWithoutShuffle)
{
    struct Case
    {
        int draw;
        double expectedDrum;
    };

    // By loudness the drums rank -10, -15, -20, -25. The louder half is the first two, so draw 0
    // gives -10 and draw 1 gives -15.
    for (const auto& k : { Case { 0, -10.0 }, Case { 1, -15.0 } })
    {
        Composition c;
        c.addSection (ScorePartType::Climax, { 2, 0 }, { "A" });
        auto* chords = c.bank.loop (LoopSubType::Chords, -20.0, { "A" });
        Files candidates { chords };

        // Listed out of order on purpose of the check: indexing this list directly would give -25
        // for draw 0 and -10 for draw 1, and both rows would fail.
        for (const auto lufs : { -25.0, -10.0, -20.0, -15.0 })
            candidates.push_back (c.bank.loop (LoopSubType::Drums, lufs, { "A" }));

        ScriptedRandomSource source ({ k.draw }, { 5 });
        RandomSource::ScopedOverride scoped (source);
        const auto& part = c.compose (0, listOf (candidates));

        // ASSERT stops the test here when the list is too short, before the lines below index into
        // it.
        ASSERT_GE (part.loopList.files.size(), 2u);
        EXPECT_EQ (part.loopList.files[0], chords);
        EXPECT_EQ (part.loopList.files[1]->lufs, k.expectedDrum);
        EXPECT_EQ (source.drawCount, 1);
        EXPECT_EQ (source.shuffleCount, 1) << "the leading drums are shuffled without shuffle";
    }
}

TEST (ScoreController, poolsNarrowTheAllowedNamesOfStartClimaxAndBuildDownOnly)
{
    struct Case
    {
        const char* what;
        ScorePartType type;
        bool legacy;
        Names pool;
        std::string expectedName;
    };

    // The allowed names keep their own order and the pool only filters them: A, B, C against the
    // pool C, B gives B first, not C. A pool that shares no name with them is ignored, so Z leads
    // back to A, and so does legacy mode whatever the pool holds.
    const Case cases[] = {
        { "climax in its pool", ScorePartType::Climax, false, { "C", "B" }, "B" },
        { "climax with a pool of other names", ScorePartType::Climax, false, { "Z" }, "A" },
        { "climax in legacy mode", ScorePartType::Climax, true, { "C", "B" }, "A" },
        { "start in its pool", ScorePartType::Start, false, { "C" }, "C" },
        { "build down in its pool", ScorePartType::BuildDown, false, { "B", "C" }, "B" },
        { "build up has no pool", ScorePartType::BuildUp, false, { "C" }, "A" },
    };

    for (const auto& k : cases)
    {
        Composition c;
        c.controller.legacyMode = k.legacy;
        // All three pools are filled in every row, so a build up that read any of them would take
        // C instead of A.
        c.controller.climaxPool = c.controller.introPool = c.controller.buildDownPool = k.pool;
        c.addSection (k.type, { 2, 0 }, { "A", "B", "C" });
        Files loops;

        for (const auto* name : { "A", "B", "C" })
            loops.push_back (c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { name }));

        EXPECT_EQ (c.compose (0, listOf (loops)).currentPartName, k.expectedName) << k.what;
    }
}

TEST (ScoreController, aPartOutsideTheScoreFollowsItsLastPart)
{
    Composition c;
    c.addSection (ScorePartType::BuildUp, { 0, 0 }, { "A" });
    c.score.parts[0].currentPartName = "A";
    c.score.parts[0].isLastPart = true;
    TimeMarker marker;
    marker.type = ScorePartType::BuildUp;
    marker.scoreTime = { 4, 0 };
    marker.allowedParts = { "A", "B" };
    // This part is never added to score.parts. It is composed as if it came after the last part
    // there, whose name A it must avoid, so B is expected although A is allowed first.
    ScorePart newPart (marker);

    c.controller.makePart (&newPart, listOf ({ c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }),
                                               c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "B" }) }),
                           false, {});

    EXPECT_EQ (newPart.currentPartName, "B");
    // A part outside the score neither becomes the last part nor takes that flag from the one that
    // has it.
    EXPECT_FALSE (newPart.isLastPart) << "left alone";
    EXPECT_TRUE (c.score.parts[0].isLastPart);
}

TEST (ScoreController, unusableTempoComposesNothing)
{
    // Infinity passes a plain test for more than zero, and NaN passes a test that only rejects
    // values at or below zero, so each has its own row beside zero and a negative tempo.
    for (const auto tempo : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        Composition c;
        c.controller.bpm = tempo;
        c.addSection (ScorePartType::BuildUp, { 0, 0 }, { "A" });
        auto* chords = c.bank.loop (LoopSubType::Chords, -20.0, { "A" });
        // One second of readable audio, so the tempo is the only thing that keeps this loop from
        // being composed and placed.
        chords->lengthInSamples = 44100;
        chords->sampleRate = 44100.0;
        // An event left from before: the list being empty afterwards shows that computeEvents
        // clears old events even when it cannot place new ones.
        c.score.events.push_back ({});

        const auto& part = c.compose (0, listOf ({ chords }));
        c.controller.computeEvents();

        EXPECT_FALSE (c.controller.hasUsableTempo()) << tempo;
        EXPECT_TRUE (part.loopList.files.empty() && part.eventList.files.empty() && part.currentPartName.empty()) << tempo;
        EXPECT_TRUE (c.score.events.empty()) << tempo;
    }
}

TEST (ScoreController, poolsAreCutFromThePackageRanking)
{
    Package package (nullptr);

    // Ranked from the loudest down, the order in which the pools are cut.
    for (const auto& [name, lufs] : std::vector<std::pair<std::string, double>> { { "V", -5 }, { "W", -6 }, { "X", -7 }, { "Y", -8 }, { "Z", -9 } })
        package.partLufsRankings.push_back ({ name, lufs, 1 });

    ScoreController controller;
    controller.setPartNamePools (package);

    // Of the five names the climax gets the first three, the intro the last three and the build
    // down the last four. The pools overlap; X is in all of them.
    EXPECT_EQ (controller.climaxPool, (Names { "V", "W", "X" }));
    EXPECT_EQ (controller.introPool, (Names { "X", "Y", "Z" }));
    EXPECT_EQ (controller.buildDownPool, (Names { "W", "X", "Y", "Z" }));

    // A package without rankings empties the pools instead of leaving those of the package before.
    controller.setPartNamePools (Package (nullptr));
    EXPECT_TRUE (controller.climaxPool.empty() && controller.introPool.empty() && controller.buildDownPool.empty());
}

TEST (ScoreController, leadingDrumShuffleStaysAmongTheFirstDrumPositions)
{
    SampleBank bank;
    Files files;

    // Even indices give five drums and odd ones four chords, each quieter than the one before.
    for (int i = 0; i < 9; ++i)
        files.push_back (i % 2 == 0 ? bank.loop (LoopSubType::Drums, -i) : bank.loop (LoopSubType::Chords, -i));

    // The null entry pushes later files back by one, so the drum made at index 4 sits at 5. The
    // shuffle has to step over it and leave it at position 3.
    files.insert (files.begin() + 3, nullptr);
    // Drums at 0, 2, 5, 7, 9: the first three of them shuffle among positions 0, 2 and 5.
    for (uint32_t seed = 1; seed < 40; ++seed)
    {
        ScriptedRandomSource source ({}, { seed });
        RandomSource::ScopedOverride scoped (source);
        auto list = listOf (files);

        // Half of five drums is 2.5, and three take part, so the fraction rounds up here.
        shuffleLeadingDrumFraction (list, 0.5);

        Files leading { list.files[0], list.files[2], list.files[5] };
        // Both groups are sorted by address, which ignores the order the seed produced and
        // compares only which drums are in the leading places.
        std::sort (leading.begin(), leading.end());
        Files original { files[0], files[2], files[5] };
        std::sort (original.begin(), original.end());
        EXPECT_EQ (leading, original);

        for (const size_t untouched : std::initializer_list<size_t> { 1, 3, 4, 6, 7, 8, 9 })
            EXPECT_EQ (list.files[untouched], files[untouched]);
    }

    ScriptedRandomSource noSeeds;
    RandomSource::ScopedOverride scoped (noSeeds);
    // Only one drum is in this list, so there is nothing to swap: the order stays and no seed is
    // needed.
    auto single = listOf ({ files[0], files[1] });
    shuffleLeadingDrumFraction (single, 0.5);
    EXPECT_EQ (single.files, (Files { files[0], files[1] }));
}

TEST (ScoreController, orderingsPutTheirKindFirst)
{
    SampleBank bank;
    auto* bass = bank.loop (LoopSubType::BassLine, -20.0);
    auto* loudDrum = bank.loop (LoopSubType::Drums, -10.0);
    auto* quietDrum = bank.loop (LoopSubType::Drums, -30.0);
    auto* unmeasuredDrum = bank.loop (LoopSubType::Drums, SampleBank::noAnalytics);
    auto* kick = bank.loop (LoopSubType::Drums, -20.0);
    kick->instruments = { "hat", "kick" };
    auto* kickEvent = bank.event (EventSubType::Crash);
    kickEvent->instruments = { "Kick" };

    EXPECT_TRUE (bassLinesFirst (bass, loudDrum));
    EXPECT_FALSE (bassLinesFirst (loudDrum, bass));
    // An element must not come before itself, as the strict weak ordering of the standard sorts
    // demands.
    EXPECT_FALSE (bassLinesFirst (bass, bass));
    EXPECT_TRUE (kickFirst (kick, bass));
    EXPECT_FALSE (kickFirst (kickEvent, bass)) << "the exact word only";
    EXPECT_TRUE (drumsLoudestFirst (loudDrum, quietDrum));
    // The unmeasured drum stores 0.0, which as a number is louder than -10, so analytics must be
    // looked at before loudness. In both orderings such a drum ranks behind the measured ones but
    // ahead of anything that is not a drum.
    EXPECT_TRUE (drumsLoudestFirst (quietDrum, unmeasuredDrum));
    EXPECT_TRUE (drumsLoudestFirst (unmeasuredDrum, bass));
    EXPECT_TRUE (drumsLoudestFirst (quietDrum, nullptr));
    EXPECT_FALSE (drumsLoudestFirst (bass, kickEvent));
    EXPECT_TRUE (drumsQuietestFirst (quietDrum, loudDrum));
    EXPECT_TRUE (drumsQuietestFirst (loudDrum, unmeasuredDrum));
    EXPECT_TRUE (drumsQuietestFirst (unmeasuredDrum, bass));
}

TEST (ScoreController, eachAttemptDrawsWideCountsTwiceAndKeepsTheSecond)
{
    // A reference into the table shared by all tests, not a copy. Use only EXPECT until the
    // restore at the end: a failing ASSERT would return early and leave the changed ranges to
    // later tests.
    auto& row = *partDescriptors[static_cast<size_t> (ScorePartType::BuildUp)];
    const auto savedLoops = row.loopCount;
    const auto savedEvents = row.eventCount;
    row.loopCount.min = 1;
    row.loopCount.max = 3;
    row.eventCount.min = 0;
    row.eventCount.max = 1;

    Composition c;
    c.addSection (ScorePartType::BuildUp, { 2, 0 }, { "A" });
    // loops 1 + 7 % 3, events 0 + 4 % 2, then loops 1 + 5 % 3, events 0 + 3 % 2
    ScriptedRandomSource source ({ 7, 4, 5, 3 });
    RandomSource::ScopedOverride scoped (source);
    const auto& part = c.compose (0, listOf ({ c.bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }) }));

    // The first pair of draws works out at 2 loops and 0 events, the second at 3 loops and 1
    // event, and the part ends up with the second.
    EXPECT_EQ (source.drawCount, 4);
    EXPECT_EQ (part.maxLoopCount, 3);
    EXPECT_EQ (part.loopCount, 3);
    EXPECT_EQ (part.eventCount, 1);
    // The drawn count is written to the shared row as well, so the restore puts back the whole
    // saved range and not only min and max.
    EXPECT_EQ (row.loopCount.value, 3);

    row.loopCount = savedLoops;
    row.eventCount = savedEvents;
}
