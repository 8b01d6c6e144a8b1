/*
 * Checks what copyCompositionDebugProject takes from a ProjectDataController: the package's
 * presence, id and name, and the sections in list order. Each controller is built on a fake
 * package lookup, which is declared first so that it outlives the controller.
 */
#include "FakePackageLookup.h"
#include "project/CompositionDebugProjectCopy.h"
#include "project/ProjectDataController.h"

#include <gtest/gtest.h>

TEST (CompositionDebugProjectCopy, TheCurrentPackageWinsElseTheProjectsIdNamesIt)
{
    struct Case
    {
        const char* name;
        bool withCurrent;
        int32_t packageId;
        bool expectPackage;
        int expectedId;
        std::optional<juce::String> expectedName;
    };

    // In the first case the project says 8 but package 7 is current, so 7 and "Alpha" win. Without
    // a current package, 99 still counts as a package, only without a name, while -1 means none.
    const Case cases[] {
        { "current package", true, 8, true, 7, juce::String ("Alpha") },
        { "project's package", false, 8, true, 8, juce::String ("Beta") },
        { "unknown id", false, 99, true, 99, std::nullopt },
        { "no package", false, -1, false, -1, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakePackageLookup assets;
        ProjectDataController controller (assets);
        assets.current = c.withCurrent ? assets.alpha() : nullptr;
        controller.projectData.packageId = c.packageId;

        const auto copy = copyCompositionDebugProject (controller);
        EXPECT_EQ (copy.hasPackage, c.expectPackage);
        EXPECT_EQ (copy.packageId, c.expectedId);
        EXPECT_EQ (copy.packageName, c.expectedName);
    }
}

TEST (CompositionDebugProjectCopy, SectionsKeepTheirPlacesIncludingMissingOnes)
{
    FakePackageLookup assets;
    ProjectDataController controller (assets);
    auto& list = controller.projectData.sections.list;
    list.clear();
    list.push_back (std::make_unique<SectionSettings>());
    list.back()->timeMarker.type = ScorePartType::Climax;
    list.back()->timeMarker.scoreTime = ScoreTime (3, 1);
    // The empty slot must become an empty optional at index 1; dropping it would shift the
    // sections after it.
    list.push_back (nullptr);

    const auto copy = copyCompositionDebugProject (controller);
    ASSERT_EQ (copy.sections.size(), 2u);
    ASSERT_TRUE (copy.sections[0].has_value());
    EXPECT_EQ (copy.sections[0]->type, ScorePartType::Climax);
    EXPECT_EQ (copy.sections[0]->scoreTime, ScoreTime (3, 1));
    EXPECT_FALSE (copy.sections[1].has_value());
}
