/*
 * Checks how the manager orders, looks up and copies the sections it owns. Small helpers build a
 * section from an id and a start, and read the ids back in list order, so most expectations
 * compare ids. The tests cover the order kept by add, the exception get throws past the end, and
 * copies that share no section with their source.
 */
#include "project/SectionSettingsManager.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<SectionSettings> sectionAt (int64_t id, int32_t bar, int32_t beat, double fraction = 0.0)
{
    auto section = std::make_unique<SectionSettings>();
    section->timeMarker.uniqueId = id;
    section->timeMarker.scoreTime = ScoreTime (bar, beat, fraction);
    return section;
}

std::vector<int64_t> idsOf (const SectionSettingsManager& manager)
{
    std::vector<int64_t> ids;
    for (const auto& section : manager.list)
        ids.push_back (section->timeMarker.uniqueId);
    return ids;
}
} // namespace

TEST (SectionSettingsManager, addKeepsTheListSortedByStartInBeats)
{
    struct Start
    {
        int64_t id;
        int32_t bar, beat;
        double fraction;
    };

    struct Case
    {
        const char* what;
        std::vector<Start> added;
        std::vector<int64_t> expected;
    };

    // The sort key is the start counted in beats, not the bar first: at four beats to a bar, bar 0
    // beat 5 is beat 5 and bar 1 beat 0 is beat 4, so id 2 comes first.
    const Case cases[] = {
        { "equal starts keep the order they were added in", { { 1, 0, 0, 0.0 }, { 2, 0, 0, 0.0 }, { 3, 0, 0, 0.0 } }, { 1, 2, 3 } },
        { "a section equal to an earlier one goes behind it", { { 1, 2, 0, 0.0 }, { 2, 1, 0, 0.0 }, { 3, 2, 0, 0.0 } }, { 2, 1, 3 } },
        { "beats of 4 or more count as beats", { { 1, 0, 5, 0.0 }, { 2, 1, 0, 0.0 } }, { 2, 1 } },
        { "fractions order sections on the same beat", { { 1, 2, 1, 0.5 }, { 2, 2, 1, 0.25 } }, { 2, 1 } },
        { "descending input comes out ascending", { { 1, 9, 3, 0.0 }, { 2, 4, 0, 0.0 }, { 3, 0, 1, 0.0 } }, { 3, 2, 1 } },
    };

    for (const auto& c : cases)
    {
        SectionSettingsManager manager;
        for (const auto& start : c.added)
            manager.add (sectionAt (start.id, start.bar, start.beat, start.fraction));

        EXPECT_EQ (idsOf (manager), c.expected) << c.what;
    }
}

TEST (SectionSettingsManager, getThrowsAtAndBeyondTheEndWithItsMessage)
{
    SectionSettingsManager manager;
    for (int64_t id = 0; id < 5; ++id)
        manager.add (sectionAt (id, (int32_t) id, 0));

    EXPECT_EQ (manager.get (4)->timeMarker.uniqueId, 4);

    // (size_t) -1 is the largest index there is; a check written as index + 1 > size would wrap to
    // 0 and let it through.
    for (size_t index : { (size_t) 5, (size_t) 100, (size_t) -1 })
    {
        try
        {
            manager.get (index);
            ADD_FAILURE() << index;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_STREQ (e.what(), "Index out of bounds in SectionSettingsManager");
        }
    }
    EXPECT_EQ (manager.list.size(), 5u);
}

TEST (SectionSettingsManager, copiesAreDeepAndKeepIds)
{
    SectionSettingsManager source;
    source.add (sectionAt (11, 0, 0));
    source.add (sectionAt (12, 4, 0));

    auto copy = source;
    copy.get (0)->timeMarker.usesTheme = true;
    copy.list.pop_back();
    // An assignment that cleared its own list before copying would lose section 11 here.
    const auto& same = copy;
    copy = same; // self-assignment changes nothing

    EXPECT_EQ (idsOf (source), (std::vector<int64_t> { 11, 12 }));
    EXPECT_FALSE (source.get (0)->timeMarker.usesTheme);
    EXPECT_EQ (idsOf (copy), (std::vector<int64_t> { 11 }));
    EXPECT_NE (copy.get (0), source.get (0));
}
