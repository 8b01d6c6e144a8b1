/*
 * Checks which samples a ScorePart lets in and when it counts as full. Most tests run a table of
 * cases: a fresh part is built, its limits and lists are set directly, and a query is compared
 * with the expected answer. Loudness values combine as energies, so two loops at -12 LUFS make
 * about -8.99, and limits are compared with a small tolerance. The later tests go from the queries
 * to the methods that change the lists, pushElement and tryAddDrumAfterChords. SampleBank supplies
 * the samples, and the lists hold plain pointers to them, so the bank has to outlive the part.
 */
#include "SampleBank.h"
#include "ScriptedRandomSource.h"
#include "engine/ScorePart.h"
#include "engine/ScorePositionRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The default start of bar 2 keeps a part away from the opening of the score, where other event
// rules apply. The name is set after construction, because a new part has an empty one and an
// empty name admits samples of any name.
ScorePart partOf (ScorePartType type, ScoreTime start = { 2, 0 }, std::string name = "A")
{
    TimeMarker marker;
    marker.type = type;
    marker.scoreTime = start;
    ScorePart part (marker);
    part.currentPartName = std::move (name);
    return part;
}

// Sets the flag and the three limits together, since the tests expect the limits to matter only
// while useLufsTarget is on.
void useTargets (ScorePart& part, double minTarget, double maxTarget, double cap)
{
    part.useLufsTarget = true;
    part.minTargetLoopLufs = minTarget;
    part.maxTargetLoopLufs = maxTarget;
    part.maxIndividualLoopLufs = cap;
}
} // namespace

TEST (ScorePartAdmission, refusesALoopWithTheFirstReasonThatApplies)
{
    SampleBank bank;
    auto* chordsA = bank.loop (LoopSubType::Chords, -20.0, { "A" });
    auto* bassA = bank.loop (LoopSubType::BassLine, -20.0, { "A" });
    auto* drumA = bank.loop (LoopSubType::Drums, -20.0, { "A" });
    auto* drumA2 = bank.loop (LoopSubType::Drums, -20.0, { "A" });

    // A case changes a fresh part through arrange and then offers it one sample. An empty reason
    // means that the sample is accepted.
    struct Case
    {
        const char* what;
        ScorePartType type;
        std::function<void (ScorePart&)> arrange;
        AudioFile* sample;
        std::string reason;
    };

    // A sample can count as a theme in two ways: through its own isTheme flag, as here, or by
    // being the part's theme pointer, as the next two samples are used.
    auto* flagged = bank.loop (LoopSubType::Chords, -20.0, { "A" });
    flagged->isTheme = true;
    auto* melodyTheme = bank.loop (LoopSubType::Melody, -20.0, { "A" });
    auto* bassTheme = bank.loop (LoopSubType::BassLine, -20.0, { "A" });
    // The returned lambda captures the vector by value, because the parameter no longer exists
    // when the case is run.
    const auto withLoops = [] (std::vector<AudioFile*> loops) { return [loops] (ScorePart& p) { p.loopList = listOf (loops); }; };
    const auto nothing = [] (ScorePart&) {};

    // The order of the checks shows where two reasons apply. The theme that is also in the list is
    // reported as excluded, not as already taken, and a drum named B beside a drum named A is
    // reported as an incompatible drum, because drums skip the part-name check. Two drums among
    // three loops bar another drum, while one among two or two among four do not. With a cap of
    // -10.0, a loop at -9.995 passes within tolerance and one at -9.98 does not. Two loops at -12
    // sum to -8.99, which passes a maximum of -8.995 but not one of -10.0.
    const Case cases[] = {
        { "null", ScorePartType::BuildUp, nothing, nullptr, "not a loop" },
        { "an event", ScorePartType::BuildUp, nothing, bank.event (EventSubType::Crash), "not a loop" },
        { "the theme itself", ScorePartType::BuildUp, [&] (ScorePart& p) { p.theme = chordsA; p.loopList = listOf ({ chordsA }); }, chordsA, "excluded from loop candidates" },
        { "a flagged theme", ScorePartType::BuildUp, nothing, flagged, "excluded from loop candidates" },
        { "a melody beside a melody theme", ScorePartType::BuildUp, [&] (ScorePart& p) { p.theme = melodyTheme; }, bank.loop (LoopSubType::Melody, -20.0, { "A" }), "excluded from loop candidates" },
        { "already taken", ScorePartType::BuildUp, withLoops ({ chordsA }), chordsA, "already in loop list" },
        { "no analytics under targets", ScorePartType::BuildUp, [] (ScorePart& p) { useTargets (p, -30, 0, 0); }, bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }), "no analytics" },
        { "no analytics without targets", ScorePartType::BuildUp, nothing, bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" }), "" },
        { "a second bass line", ScorePartType::BuildUp, withLoops ({ bassA }), bank.loop (LoopSubType::BassLine, -20.0, { "A" }), "duplicate bassline or melody" },
        { "a bass line beside a bass-line theme", ScorePartType::BuildUp, [&] (ScorePart& p) { p.theme = bassTheme; }, bassA, "duplicate bassline or melody" },
        { "another part name", ScorePartType::BuildUp, nothing, bank.loop (LoopSubType::Chords, -20.0, { "B" }), "not in current part" },
        { "a drum first", ScorePartType::BuildUp, nothing, drumA, "drums require a non-drum loop" },
        { "a drum beside drums only", ScorePartType::BuildUp, withLoops ({ drumA2 }), drumA, "drums require a non-drum loop" },
        { "a drum of another name", ScorePartType::BuildUp, withLoops ({ chordsA, drumA }), bank.loop (LoopSubType::Drums, -20.0, { "B" }), "incompatible drum part names" },
        { "a drum without names", ScorePartType::BuildUp, withLoops ({ chordsA, bassA, drumA }), bank.loop (LoopSubType::Drums, -20.0), "" },
        { "2 drums of 3 loops", ScorePartType::BuildUp, withLoops ({ chordsA, drumA, drumA2 }), bank.loop (LoopSubType::Drums, -20.0, { "A" }), "too many drums" },
        { "1 drum of 2 loops", ScorePartType::BuildUp, withLoops ({ chordsA, drumA }), drumA2, "" },
        { "2 drums of 4 loops", ScorePartType::BuildUp, withLoops ({ chordsA, bassA, drumA, drumA2 }), bank.loop (LoopSubType::Drums, -20.0, { "A" }), "" },
        { "a bass line in a build down", ScorePartType::BuildDown, nothing, bassA, "forbidden loop subtype for this part (bassLine)" },
        { "a bass line of an unknown type", static_cast<ScorePartType> (9), nothing, bassA, "" },
        { "just under the cap", ScorePartType::BuildUp, [] (ScorePart& p) { useTargets (p, -30, 0, -10.0); }, bank.loop (LoopSubType::Chords, -9.995, { "A" }), "" },
        { "over the cap", ScorePartType::BuildUp, [] (ScorePart& p) { useTargets (p, -30, 0, -10.0); }, bank.loop (LoopSubType::Chords, -9.98, { "A" }), "too loud for individual cap" },
        { "over the max target together", ScorePartType::BuildUp, [&] (ScorePart& p) { useTargets (p, -30, -10.0, 0); p.loopList = listOf ({ bank.loop (LoopSubType::Melody, -12.0, { "A" }) }); }, bank.loop (LoopSubType::Chords, -12.0, { "A" }), "would exceed max target" },
        { "at the max target within tolerance", ScorePartType::BuildUp, [&] (ScorePart& p) { useTargets (p, -30, -8.995, 0); p.loopList = listOf ({ bank.loop (LoopSubType::Melody, -12.0, { "A" }) }); }, bank.loop (LoopSubType::Chords, -12.0, { "A" }), "" },
    };

    for (const auto& c : cases)
    {
        auto part = partOf (c.type);
        c.arrange (part);

        EXPECT_EQ (part.getLoopRejectionReason (c.sample), c.reason) << c.what;

        // matchLoopRules must agree with the reason wherever it covers the same ground. Null,
        // events, samples excluded by the theme and loops lacking analytics under targets are left
        // out, because those checks belong to the caller of matchLoopRules.
        if (c.sample != nullptr && c.sample->type == SampleType::Loop && ! part.isExcludedByTheme (c.sample)
            && ! (part.useLufsTarget && ! c.sample->hasAnalytics))
        {
            EXPECT_EQ (part.matchLoopRules (c.sample, part.loopList, true), c.reason.empty()) << c.what;
        }
    }
}

TEST (ScorePartAdmission, loopRulesAgainstAListLeaveTheThemeAndAnalyticsToTheCaller)
{
    SampleBank bank;
    auto part = partOf (ScorePartType::BuildUp);
    useTargets (part, -30, 0, -10.0);
    auto* flagged = bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "A" });
    flagged->isTheme = true;
    auto* loud = bank.loop (LoopSubType::Chords, -5.0, { "A" });

    // The flagged theme without analytics passes here although getLoopRejectionReason would refuse
    // it. A caller using matchLoopRules directly has to check the theme and the analytics first.
    EXPECT_TRUE (part.matchLoopRules (flagged, {}, true));
    // The last argument switches the loudness limits on: -5.0 is over the cap of -10.0, so the
    // loop is refused with true and accepted with false. A loop already in the given list is
    // refused even with the limits off.
    EXPECT_FALSE (part.matchLoopRules (loud, {}, true));
    EXPECT_TRUE (part.matchLoopRules (loud, {}, false));
    EXPECT_FALSE (part.matchLoopRules (loud, listOf ({ loud }), false));
}

TEST (ScorePartAdmission, placesEventsByThePartsPositionInTheScore)
{
    struct Case
    {
        const char* what;
        ScorePartType type;
        ScoreTime start;
        bool last;
        EventSubType subType;
        bool accepted;
    };

    // An empty start marks the opening part and the last flag the closing one. A part that is both
    // follows the opening rules, so its riser is accepted although a closing part refuses risers.
    // A SonicLogo part accepts the SonicSignature subtype at either position and refuses a crash,
    // and other parts refuse that subtype.
    const Case cases[] = {
        { "opening riser", ScorePartType::Start, {}, false, EventSubType::Riser, true },
        { "opening fill", ScorePartType::Start, {}, false, EventSubType::Fill, true },
        { "opening crash", ScorePartType::Start, {}, false, EventSubType::Crash, false },
        { "opening phrase", ScorePartType::Start, {}, false, EventSubType::Phrase, false },
        { "opening and last riser", ScorePartType::Start, {}, true, EventSubType::Riser, true },
        { "closing crash", ScorePartType::BuildDown, { 4, 0 }, true, EventSubType::Crash, true },
        { "closing riser", ScorePartType::BuildDown, { 4, 0 }, true, EventSubType::Riser, false },
        { "closing phrase", ScorePartType::BuildDown, { 4, 0 }, true, EventSubType::Phrase, false },
        { "middle crash", ScorePartType::BuildUp, { 4, 0 }, false, EventSubType::Crash, true },
        { "middle phrase", ScorePartType::BuildUp, { 4, 0 }, false, EventSubType::Phrase, true },
        { "middle sound logo", ScorePartType::BuildUp, { 4, 0 }, false, EventSubType::SonicSignature, false },
        { "sound logo in its part", ScorePartType::SonicLogo, { 4, 0 }, true, EventSubType::SonicSignature, true },
        { "opening sound logo in its part", ScorePartType::SonicLogo, {}, false, EventSubType::SonicSignature, true },
        { "crash in the sound-logo part", ScorePartType::SonicLogo, { 4, 0 }, false, EventSubType::Crash, false },
    };

    for (const auto& c : cases)
    {
        SampleBank bank;
        auto part = partOf (c.type, c.start);
        part.isLastPart = c.last;
        // The event is named Z while the part is named A, so an accepted case also shows that part
        // names do not restrict events.
        auto* event = bank.event (c.subType, { "Z" });

        EXPECT_EQ (part.matchRules (event, false), c.accepted) << c.what;

        // Only an accepted case can show the limit of one event per subtype, since a refused one
        // would return false anyway. The list holds a different event of the same subtype, so the
        // refusal comes from the subtype and not from the pointer.
        if (c.accepted)
        {
            part.eventList = listOf ({ bank.event (c.subType) });
            EXPECT_FALSE (part.matchRules (event, false)) << c.what << ": one event per subtype";
        }
    }

    EXPECT_TRUE (getScorePositionRules().dropClosingRisers);
}

TEST (ScorePartAdmission, loopsAreFullByCountTargetOrWhenOnlyDrumsWait)
{
    SampleBank bank;
    auto* chords = bank.loop (LoopSubType::Chords, -12.0);
    auto* melody = bank.loop (LoopSubType::Melody, -12.0);
    auto* drum = bank.loop (LoopSubType::Drums, -12.0);
    auto* drum2 = bank.loop (LoopSubType::Drums, -12.0);

    struct Case
    {
        const char* what;
        int maxLoops, loops;
        bool targets;
        double maxTarget;
        std::vector<AudioFile*> taken;
        bool full;
    };

    // maxLoopCount closes the list with or without targets, while loopCount matters only without
    // them: two loops are full for a count of 2 but not of 3. With targets, two loops at -12 give
    // -8.99, which reaches a maximum of -8.995 and falls short of -8.97 by more than the
    // tolerance. Two drums at a count of 2 leave the part open, because it still needs a loop that
    // is not a drum.
    const Case cases[] = {
        { "no loops allowed", 0, 0, false, 0.0, { chords, melody }, true },
        { "empty", 2, 2, false, 0.0, {}, false },
        { "only drums wait for a non-drum loop", 2, 2, false, 0.0, { drum, drum2 }, false },
        { "at the maximum", 2, 6, true, 0.0, { chords, melody }, true },
        { "loud enough", 6, 6, true, -8.995, { chords, melody }, true },
        { "not loud enough", 6, 6, true, -8.97, { chords, melody }, false },
        { "by count without targets", 6, 2, false, 0.0, { chords, drum }, true },
        { "under the count without targets", 6, 3, false, 0.0, { chords, drum }, false },
    };

    for (const auto& c : cases)
    {
        auto part = partOf (ScorePartType::BuildUp);
        part.maxLoopCount = c.maxLoops;
        part.loopCount = c.loops;
        part.useLufsTarget = c.targets;
        part.maxTargetLoopLufs = c.maxTarget;
        part.loopList = listOf (c.taken);

        EXPECT_EQ (part.isLoopsFull(), c.full) << c.what;
    }
}

TEST (ScorePartAdmission, pushElementTakesWhatTheRulesAcceptAndStopsWhenFull)
{
    SampleBank bank;
    auto part = partOf (ScorePartType::BuildUp);
    // Both counts are set so that the part is full at two loops whichever of them the check uses.
    part.maxLoopCount = part.loopCount = 2;
    part.eventCount = 1;
    auto* chords = bank.loop (LoopSubType::Chords, -20.0, { "A" });
    auto* melody = bank.loop (LoopSubType::Melody, -20.0, { "A" });
    auto* bass = bank.loop (LoopSubType::BassLine, -20.0, { "A" });
    auto* crash = bank.event (EventSubType::Crash);
    auto* phrase = bank.event (EventSubType::Phrase);

    // The drum comes first on purpose: with no other loop in the list it must be refused, and the
    // refusal must leave the list empty for the chords.
    EXPECT_FALSE (part.pushElement (bank.loop (LoopSubType::Drums, -20.0, { "A" })));
    EXPECT_TRUE (part.pushElement (chords));
    EXPECT_FALSE (part.pushElement (chords));
    EXPECT_TRUE (part.pushElement (crash));
    EXPECT_TRUE (part.pushElement (phrase)) << "an accepted event is true even when the list is complete";
    EXPECT_TRUE (part.pushElement (melody));
    // The single event place was filled before the melody, so this is the first push that finds
    // loops and events both complete.
    EXPECT_FALSE (part.pushElement (bass)) << "both sides full";

    EXPECT_EQ (part.loopList.files, (std::vector<AudioFile*> { chords, melody }));
    // The phrase is missing although its push returned true. A true result therefore means that
    // the event was acceptable, not that it was stored, and callers cannot count stored events by
    // it.
    EXPECT_EQ (part.eventList.files, (std::vector<AudioFile*> { crash }));
}

TEST (ScorePartAdmission, aDrumFollowsChordsFromTheLoudestHalfInAClimaxOtherwiseFirstOrDrawn)
{
    SampleBank bank;
    auto* chords = bank.loop (LoopSubType::Chords, -20.0, { "A" });
    auto* quiet = bank.loop (LoopSubType::Drums, -20.0, { "A" });
    auto* loud = bank.loop (LoopSubType::Drums, -10.0, { "A" });
    auto* middle = bank.loop (LoopSubType::Drums, -15.0, { "A" });
    // This is the loudest drum of all, so it would win in a climax if themes were not filtered out
    // before the ranking.
    auto* themed = bank.loop (LoopSubType::Drums, -5.0, { "A" });
    themed->isTheme = true;
    const auto candidates = listOf ({ chords, quiet, themed, loud, middle, bank.event (EventSubType::Crash) });

    struct Case
    {
        const char* what;
        ScorePartType type;
        bool shuffle;
        std::vector<int> script;
        AudioFileList offered;
        AudioFile* expected;
    };

    // Three drums are admissible: quiet at -20, loud at -10 and middle at -15. A climax ranks them
    // by loudness and draws among the upper half, rounded up to two, whether or not shuffle is
    // set: a draw of 1 gives middle, and 2 % 2 = 0 gives loud. A build up keeps the offered order,
    // taking the first without shuffle; with shuffle, a draw of 2 picks the third, middle.
    const Case cases[] = {
        { "climax, first of the loudest two", ScorePartType::Climax, false, { 0 }, candidates, loud },
        { "climax, second of the loudest two", ScorePartType::Climax, true, { 1 }, candidates, middle },
        { "climax, a draw of 2 wraps within the loudest two", ScorePartType::Climax, false, { 2 }, candidates, loud },
        { "climax, a single drum draws nothing", ScorePartType::Climax, false, {}, listOf ({ chords, quiet }), quiet },
        { "build up, the first without shuffle", ScorePartType::BuildUp, false, {}, candidates, quiet },
        { "build up, drawn among all with shuffle", ScorePartType::BuildUp, true, { 2 }, candidates, middle },
        { "no drum at all", ScorePartType::BuildUp, true, {}, listOf ({ chords, themed }), nullptr },
    };

    for (const auto& c : cases)
    {
        ScriptedRandomSource source (c.script);
        RandomSource::ScopedOverride scoped (source);
        auto part = partOf (c.type);
        part.loopList = listOf ({ chords });

        part.tryAddDrumAfterChords (c.offered, c.shuffle);

        const auto expected = c.expected != nullptr ? std::vector<AudioFile*> { chords, c.expected } : std::vector<AudioFile*> { chords };
        EXPECT_EQ (part.loopList.files, expected) << c.what;
        // Numbers left in the script would mean that fewer draws were made than the case
        // describes, even if the right drum was chosen.
        EXPECT_EQ (source.remaining(), 0u) << c.what;
    }
}

TEST (ScorePartAdmission, noDrumFollowsChordsWhenThePartHasOneOrIsFull)
{
    SampleBank bank;
    auto* chords = bank.loop (LoopSubType::Chords, -20.0, { "A" });
    auto* drum = bank.loop (LoopSubType::Drums, -20.0, { "A" });
    auto* drum2 = bank.loop (LoopSubType::Drums, -20.0, { "A" });
    ScriptedRandomSource noDraws;
    RandomSource::ScopedOverride scoped (noDraws);

    // A Climax part has room for six loops, so the drum already in the list is what stops the
    // second one here. The part below has no drum and is stopped by its maximum of one loop.
    auto withDrum = partOf (ScorePartType::Climax);
    withDrum.loopList = listOf ({ chords, drum });
    withDrum.tryAddDrumAfterChords (listOf ({ drum2 }), true);
    EXPECT_EQ (withDrum.loopList.files.size(), 2u);

    auto full = partOf (ScorePartType::Climax);
    full.maxLoopCount = 1;
    full.loopList = listOf ({ chords });
    full.tryAddDrumAfterChords (listOf ({ drum, drum2 }), true);
    EXPECT_EQ (full.loopList.files.size(), 1u);
}

TEST (ScorePartAdmission, minimumTargetIsReachableWithTheLoudestAdmissibleCandidates)
{
    SampleBank bank;
    auto* chords = bank.loop (LoopSubType::Chords, -12.0, { "A" });
    auto* melody = bank.loop (LoopSubType::Melody, -12.0, { "A" });
    auto* tooLoud = bank.loop (LoopSubType::BassLine, 0.0, { "A" });
    auto* otherName = bank.loop (LoopSubType::BassLine, -6.0, { "B" });
    auto* secondChords = bank.loop (LoopSubType::Chords, -11.0, { "A" });
    // Two candidates can never count: tooLoud at 0.0 is over the individual cap of -5.0, and
    // otherName belongs to part B. The null entry must be skipped without being read.
    const auto candidates = listOf ({ chords, tooLoud, otherName, melody, secondChords, nullptr });

    struct Case
    {
        const char* what;
        bool targets;
        int maxLoops;
        double minTarget;
        std::vector<AudioFile*> taken;
        bool reachable;
    };

    // The three admissible loops at -12, -12 and -11 sum to about -6.87, so -6.875 can be reached
    // and -6.85 cannot. With one loop allowed the loudest decides: -11 reaches -11.5 but not
    // -10.9. A minimum of 100 is out of reach for any loop, so the first two rows pass only
    // because no target applies.
    const Case cases[] = {
        { "without targets", false, 4, 100.0, {}, true },
        { "without loops", true, 0, 100.0, {}, true },
        { "already reached", true, 4, -12.005, { chords }, true },
        { "the three admissible reach -6.87 within tolerance", true, 4, -6.875, {}, true },
        { "just too high", true, 4, -6.85, {}, false },
        { "a single loop allowed", true, 1, -11.5, {}, true },
        { "a single loop allowed, too high", true, 1, -10.9, {}, false },
    };

    for (const auto& c : cases)
    {
        auto part = partOf (ScorePartType::BuildUp);
        part.useLufsTarget = c.targets;
        part.maxLoopCount = c.maxLoops;
        part.minTargetLoopLufs = c.minTarget;
        part.maxTargetLoopLufs = 100.0;
        part.maxIndividualLoopLufs = -5.0;
        part.loopList = listOf (c.taken);

        EXPECT_EQ (part.canReachMinLoopLufsTarget (candidates), c.reachable) << c.what;
    }
}

TEST (ScorePartAdmission, partNameAndFallbackQueries)
{
    SampleBank bank;
    auto part = partOf (ScorePartType::BuildUp);
    // One shared name is enough: the part is named A, which is the second name of this sample.
    auto* chordsB = bank.loop (LoopSubType::Chords, -20.0, { "B", "A" });
    auto* chordsC = bank.loop (LoopSubType::Chords, -20.0, { "C" });
    auto* unnamed = bank.loop (LoopSubType::Chords, -20.0);
    auto* drumC = bank.loop (LoopSubType::Drums, -20.0, { "C" });

    EXPECT_TRUE (part.isAllowedForCurrentPartName (nullptr));
    EXPECT_TRUE (part.isAllowedForCurrentPartName (chordsB));
    EXPECT_FALSE (part.isAllowedForCurrentPartName (chordsC));
    EXPECT_TRUE (part.isAllowedForCurrentPartName (unnamed));
    // Drums and events pass whatever their names. Drums are compared with the other drums in the
    // list instead, as the next group of checks shows.
    EXPECT_TRUE (part.isAllowedForCurrentPartName (drumC));
    EXPECT_TRUE (part.isAllowedForCurrentPartName (bank.event (EventSubType::Crash, { "C" })));
    // An empty part name means that no name has been chosen yet, so even the sample refused above
    // is allowed.
    part.currentPartName.clear();
    EXPECT_TRUE (part.isAllowedForCurrentPartName (chordsC));

    EXPECT_TRUE (part.isDrumCompatibleWithDrumsIn (drumC, {}));
    // Only the drums in the list are compared: C and A share no name, and the chords beside them
    // play no part. One common name or a drum without names makes the pair compatible, and a
    // sample that is not a drum passes unchecked.
    EXPECT_FALSE (part.isDrumCompatibleWithDrumsIn (drumC, listOf ({ chordsB, bank.loop (LoopSubType::Drums, -20.0, { "A" }) })));
    EXPECT_TRUE (part.isDrumCompatibleWithDrumsIn (drumC, listOf ({ bank.loop (LoopSubType::Drums, -20.0, { "B", "C" }) })));
    EXPECT_TRUE (part.isDrumCompatibleWithDrumsIn (drumC, listOf ({ bank.loop (LoopSubType::Drums, -20.0) })));
    EXPECT_TRUE (part.isDrumCompatibleWithDrumsIn (chordsC, listOf ({ bank.loop (LoopSubType::Drums, -20.0, { "A" }) })));

    part.lufsFallbackLoops.insert (chordsB);
    EXPECT_TRUE (part.isLufsFallbackLoop (chordsB));
    EXPECT_FALSE (part.isLufsFallbackLoop (chordsC));
    EXPECT_FALSE (part.isLufsFallbackLoop (nullptr));

    // Null entries and loops without analytics add no value, while equal values are both kept,
    // because a sum of energies needs one entry per loop.
    EXPECT_EQ (part.collectLoopLufsValues (listOf ({ chordsB, nullptr, bank.loop (LoopSubType::Chords, SampleBank::noAnalytics), chordsC })),
               (std::vector<double> { -20.0, -20.0 }));
}
