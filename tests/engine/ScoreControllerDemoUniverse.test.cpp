/*
 * Composes a five-section song from a generated package and checks rules that must hold whatever
 * the draws choose. DemoPackageSamples supplies the tempo and samples, and PartLufsAnalyzer ranks
 * the part names. The local compose function then sets the name pools, runs makePart on each
 * section in song order and finishes with computeEvents. describe turns a score into text, so two
 * runs under one seed can be compared as strings.
 */
#include "DemoUniverse.h"
#include "DemoUniverseLibrary.h"
#include "SeededRandomSource.h"
#include "TemporaryFolder.h"
#include "engine/AudioFile.h"
#include "engine/LoudnessMath.h"
#include "engine/Package.h"
#include "engine/PartLufsAnalyzer.h"
#include "engine/Score.h"
#include "engine/ScoreController.h"
#include "tables/PartDescriptors.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Names = std::vector<std::string>;

/** The samples of the demo universe's first package, linked as the asset library links them. */
class DemoPackageSamples
{
public:
    explicit DemoPackageSamples (const DemoUniverse& universe)
        : library (universe)
    {
        auto& package = *library.findPackage (universe.getCatalogue().at ("packages").at (0).at ("id").get<int>());
        tempo = package.tempo;
        own = package.samples;

        // The logo is not taken from the package's sample list, so its type, subtype and analytics
        // are set here before it joins the candidates.
        auto& logo = *package.sonicLogo;
        logo.type = SampleType::Event;
        logo.eventSubType = EventSubType::SonicSignature;
        logo.loadAnalytics();
        // own stays without the logo: the rankings are computed from own, while composing draws on
        // all.
        all = own;
        all.push_back (&logo);
    }

    double tempo = 0.0;
    std::vector<AudioFile*> own;
    std::vector<AudioFile*> all;

private:
    // own and all hold pointers obtained through this library, so it is kept as a member for as
    // long as they are in use.
    DemoUniverseLibrary library;
};

struct Section
{
    ScorePartType type;
    int startBeat;
};

const Section sections[] = {
    { ScorePartType::Start, 0 },
    { ScorePartType::BuildUp, 8 },
    { ScorePartType::Climax, 24 },
    { ScorePartType::BuildDown, 48 },
    { ScorePartType::SonicLogo, 60 },
};

/** Composes the sections as the song does on a full build, with every draw from one seed. */
Score compose (const DemoPackageSamples& samples, const std::vector<PartLufsRanking>& rankings, uint32_t seed,
               ScoreController& controller)
{
    // One source serves all parts and computeEvents, so a change in the number of draws in one
    // section shifts the choices in those after it.
    SeededRandomSource source (seed);
    RandomSource::ScopedOverride scoped (source);
    Score score;
    Package package (nullptr);
    package.partLufsRankings = rankings;
    controller.bpm = samples.tempo;
    // The length of 64 beats in seconds: at 120 bpm 64 * 60 / 120 = 32. The last section starts at
    // beat 60 and so lasts 4 beats.
    controller.lengthSeconds = 64 * 60.0 / samples.tempo;
    // Points to a local of this function. After the return a caller may read the controller's
    // pools but must not follow this pointer.
    controller.score = &score;
    // Has to come before the first makePart, which narrows the allowed names by these pools.
    controller.setPartNamePools (package);

    // All parts are added before any is composed, because a growing vector may move its elements
    // and makePart takes their addresses.
    for (const auto& section : sections)
    {
        TimeMarker marker;
        marker.type = section.type;
        marker.scoreTime = ScoreTime::fromWholeBeats (section.startBeat);
        marker.allowedParts = { "A", "B", "C" };
        score.parts.emplace_back (marker);
    }

    for (auto& part : score.parts)
        controller.makePart (&part, AudioFileList (samples.all), true, {});

    controller.computeEvents();
    return score;
}

std::string describe (const Score& score)
{
    std::string text;

    for (const auto& part : score.parts)
    {
        text += part.currentPartName + " theme=" + (part.theme != nullptr ? part.theme->name : "-") + " loops=";

        for (const auto* loop : part.loopList.files)
            text += loop->name + ",";

        text += " events=";

        for (const auto* event : part.eventList.files)
            text += event->name + ",";

        text += "\n";
    }

    // std::to_string writes six decimals, so two scores that differ by less than that give the
    // same text.
    for (const auto& event : score.events)
        text += event.audioFile->name + "@" + std::to_string (event.start.inBeats()) + "+" + std::to_string (event.length.inBeats())
                + " fade " + std::to_string (event.fadeOutTime.fraction) + " gain " + std::to_string (event.gainRectifier) + "\n";

    return text;
}

// Without a target on the part or analytics on the loop there is nothing to compare, and the loop
// counts as within the cap.
bool isAboveTheCap (const ScorePart& part, const AudioFile* loop)
{
    return part.useLufsTarget && loop->hasAnalytics && exceedsLufsLimit (loop->lufs, part.maxIndividualLoopLufs);
}

bool contains (const Names& names, const std::string& name)
{
    return std::find (names.begin(), names.end(), name) != names.end();
}
} // namespace

TEST (ScoreControllerDemoUniverse, composesEverySectionByItsRulesAndReplaysUnderOneSeed)
{
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), { 7, 1, 10 });
    const DemoPackageSamples samples (universe);
    const auto rankings = PartLufsAnalyzer::computeRankings (AudioFileList (samples.own));

    ASSERT_EQ (rankings.size(), 3u);
    EXPECT_EQ (rankings[0].partName, "C") << "the demo's loudness rises from A to C";
    EXPECT_EQ (rankings[2].partName, "A");

    ScoreController controller;
    const auto score = compose (samples, rankings, 11, controller);
    // A fresh controller, so equal texts cannot come from state kept by the first run.
    ScoreController again;
    EXPECT_EQ (describe (score), describe (compose (samples, rankings, 11, again)));

    EXPECT_TRUE (contains (controller.climaxPool, score.parts[2].currentPartName));
    EXPECT_TRUE (contains (controller.introPool, score.parts[0].currentPartName));
    EXPECT_TRUE (contains (controller.buildDownPool, score.parts[3].currentPartName));

    for (size_t i = 0; i < score.parts.size(); ++i)
    {
        const auto& part = score.parts[i];
        const auto type = part.timeMarker.type;
        SCOPED_TRACE (partDescriptors[static_cast<size_t> (type)]->name);

        EXPECT_LE (static_cast<int> (part.loopList.files.size()), part.maxLoopCount);
        // A set drops duplicates, so equal sizes mean that no loop was taken twice.
        EXPECT_EQ (std::set<AudioFile*> (part.loopList.files.begin(), part.loopList.files.end()).size(), part.loopList.files.size());
        EXPECT_EQ (part.isLastPart, i + 1 == score.parts.size());

        // Parts without loops are left out: they run through every allowed name and may end on
        // that of the part before.
        if (i > 0 && ! part.loopList.files.empty())
        {
            EXPECT_NE (part.currentPartName, score.parts[i - 1].currentPartName);
        }

        for (auto* loop : part.loopList.files)
        {
            EXPECT_EQ (loop->type, SampleType::Loop);
            // Drums are exempt from the name rule; any other loop must list the part's name.
            EXPECT_TRUE (loop->loopSubType == LoopSubType::Drums || contains (loop->parts, part.currentPartName)) << loop->name;
            EXPECT_FALSE (part.isExcludedByTheme (loop)) << loop->name;
            // A loop may exceed the cap only when it is recorded as a fallback loop.
            EXPECT_TRUE (part.isLufsFallbackLoop (loop) || ! isAboveTheCap (part, loop)) << loop->name;

            if (type == ScorePartType::BuildDown)
            {
                EXPECT_NE (loop->loopSubType, LoopSubType::BassLine);
            }
        }

        for (auto* event : part.eventList.files)
        {
            const auto subType = event->eventSubType;

            // The first section may hold only risers and fills. Elsewhere the comparison of two
            // conditions works both ways: a sonic signature appears in the logo section only, and
            // that section takes no other kind of event.
            if (i == 0)
                EXPECT_TRUE (subType == EventSubType::Riser || subType == EventSubType::Fill) << event->name;
            else
                EXPECT_EQ (subType == EventSubType::SonicSignature, type == ScorePartType::SonicLogo) << event->name;
        }
    }

    EXPECT_TRUE (score.parts[4].loopList.files.empty());
    EXPECT_EQ (score.parts[4].eventList.files.size(), 1u);
    EXPECT_FALSE (score.parts[2].loopList.files.empty());

    for (const auto& event : score.events)
    {
        EXPECT_GE (event.start.inBeats(), 0.0) << event.audioFile->name;

        const auto end = event.start.inBeats() + event.length.inBeats();

        if (event.audioFile->type == SampleType::Loop)
        {
            EXPECT_LE (end, 64.0) << event.audioFile->name;
        }

        if (event.audioFile->eventSubType == EventSubType::Riser && event.audioFile->riserPoint.inBeats() == 0.0)
        {
            // The sections start at beats 0, 8, 24, 48 and 60, all multiples of 4, so a riser that
            // ends on one of them leaves no remainder.
            EXPECT_EQ (std::fmod (end, 4.0), 0.0) << "ends on a section start";
        }
    }
}
