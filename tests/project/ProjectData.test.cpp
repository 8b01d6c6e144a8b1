/*
 * Pins down what a new ProjectData holds and how deep its copies go. Each default project takes
 * five marker ids from the global uniqueIdCounter, so the id tests read the counter first and
 * compare relative to it, which keeps them independent of what ran before. The copy test changes
 * the target afterwards to show that the source does not follow.
 */
#include "project/ProjectData.h"

#include "project/UniqueIdCounter.h"

#include <gtest/gtest.h>

namespace
{
struct Expected
{
    ScorePartType type;
    bool usesTheme;
};

// Entry i is compared with section i of a new project, so the order matters as much as the values.
const Expected defaultSections[] = {
    { ScorePartType::Start, false },
    { ScorePartType::BuildUp, false },
    { ScorePartType::Climax, true },
    { ScorePartType::BuildDown, false },
    { ScorePartType::SonicLogo, false },
};
} // namespace

TEST (ProjectData, defaultProjectHasFiveSectionsAtZeroAndNoScoreVideoOrPackage)
{
    // Must be read before the project is built, since building it moves the counter on.
    const auto first = uniqueIdCounter;
    const ProjectData project;

    ASSERT_EQ (project.sections.list.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& marker = project.sections.get (i)->timeMarker;
        EXPECT_EQ (marker.type, defaultSections[i].type) << i;
        EXPECT_EQ (marker.usesTheme, defaultSections[i].usesTheme) << i;
        EXPECT_EQ (marker.scoreTime, ScoreTime()) << i;
        EXPECT_EQ (marker.uniqueId, first + (int64_t) i) << i;
        EXPECT_TRUE (marker.allowedParts.empty()) << i;
    }

    EXPECT_TRUE (project.score.events.empty());
    EXPECT_TRUE (project.score.parts.empty());
    EXPECT_TRUE (project.videoUrl.isEmpty());
    EXPECT_EQ (project.packageId, 0);
    EXPECT_EQ (project.scoreTrackSettings.gain.load(), 0.0f);
    EXPECT_EQ (project.sourceTrackSettings.gain.load(), -60.0f);
}

TEST (ProjectData, consecutiveDefaultProjectsTakeConsecutiveIds)
{
    const auto first = uniqueIdCounter;
    const ProjectData a;
    const ProjectData b;

    // If first is 100, a holds ids 100 to 104 and b 105 to 109, and the counter ends at 110, the
    // next id to give out.
    EXPECT_EQ (a.sections.get (4)->timeMarker.uniqueId, first + 4);
    EXPECT_EQ (b.sections.get (0)->timeMarker.uniqueId, first + 5);
    EXPECT_EQ (b.sections.get (4)->timeMarker.uniqueId, first + 9);
    EXPECT_EQ (uniqueIdCounter, first + 10);
}

TEST (ProjectData, copyIsDeepAndEqualAndCopyingAnotherKeepsTheGainObjectsInPlace)
{
    ProjectData source;
    source.packageId = 42;
    source.videoUrl = juce::URL (juce::File ("/tmp/holiday.mp4"));
    source.scoreTrackSettings.gain = -6.0f;
    source.score.events.push_back ({ ScoreTime (1, 0), ScoreTime (2, 0), nullptr, ScoreTime(), 1.5f });
    source.sections.get (1)->timeMarker.allowedParts = { "A" };

    ProjectData target;
    // Taken before the assignment: reading -6 through it afterwards shows that the value was
    // written into the existing gain object, so whoever holds its address sees the change.
    auto* renderedGain = &target.scoreTrackSettings.gain;
    target = source;

    EXPECT_EQ (renderedGain, &target.scoreTrackSettings.gain);
    EXPECT_EQ (renderedGain->load(), -6.0f);
    EXPECT_EQ (target.packageId, 42);
    EXPECT_EQ (target.videoUrl, source.videoUrl);
    ASSERT_EQ (target.score.events.size(), 1u);
    EXPECT_EQ (target.score.events[0].gainRectifier, 1.5f);

    const auto sourceMarkers = source.markers();
    const auto targetMarkers = target.markers();
    ASSERT_EQ (targetMarkers.size(), sourceMarkers.size());
    for (size_t i = 0; i < sourceMarkers.size(); ++i)
    {
        // Copied markers keep their ids instead of drawing new ones from the counter.
        EXPECT_EQ (targetMarkers[i].uniqueId, sourceMarkers[i].uniqueId);
        EXPECT_EQ (targetMarkers[i].type, sourceMarkers[i].type);
        EXPECT_EQ (targetMarkers[i].allowedParts, sourceMarkers[i].allowedParts);
    }

    // If the copy shared section objects, this flag would show in the source; if it shared the
    // list, the source would be left with four sections.
    target.sections.get (0)->timeMarker.usesTheme = true;
    target.sections.list.pop_back();
    EXPECT_FALSE (source.sections.get (0)->timeMarker.usesTheme);
    EXPECT_EQ (source.sections.list.size(), 5u);
}

TEST (ProjectData, markersOfADocumentWithoutSectionsIsEmpty)
{
    ProjectData project;
    project.sections.list.clear();
    EXPECT_TRUE (project.markers().empty());
}
