/*
 * Checks that a history list merges history entries and snapshots by time, converts between items
 * and display rows, and finds its entries again after the controller's storage changes. The
 * fixture supplies the controller and assets, and each test that needs entries builds them before
 * taking a list.
 */
#include "history/HistoryEntryList.h"
#include "HistoryFixture.h"

#include <gtest/gtest.h>

namespace
{
class HistoryEntryListTest : public ::testing::Test, protected HistoryFixture
{
};
} // namespace

TEST_F (HistoryEntryListTest, listsByTimeAndMapsRowsNewestFirst)
{
    buildThreeEntriesAndASnapshot();
    const auto list = HistoryEntryList::historyAndSnapshotsOf (&controller);

    ASSERT_EQ (list.size(), 4);
    // The snapshot falls between the second and third history entries in time, so it becomes item
    // 2.
    const std::vector<const HistoryAction*> expected{ &controller.history[0], &controller.history[1], &controller.snapshots[0], &controller.history[2] };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (list.at (i), expected[(size_t) i]) << i;
        EXPECT_EQ (list.indexOf (expected[(size_t) i]), i);
        // Rows run opposite to items: with four entries, item 0 (the oldest) is on row 3 and item
        // 3 on row 0.
        EXPECT_EQ (list.rowForItem (i), 3 - i);
        EXPECT_EQ (list.itemForRow (3 - i), i);
    }

    const auto snapshots = HistoryEntryList::snapshotsOf (&controller);
    ASSERT_EQ (snapshots.size(), 1);
    EXPECT_EQ (snapshots.at (0), &controller.snapshots[0]);
    EXPECT_EQ (snapshots.getAssets(), &assets);

    for (auto index : { -1, 4, 1000 })
        EXPECT_EQ (list.at (index), nullptr) << index;

    // An action that belongs to no list gives -1, just as null does.
    HistoryAction stranger;
    EXPECT_EQ (list.indexOf (&stranger), -1);
    EXPECT_EQ (list.indexOf (nullptr), -1);
}

TEST_F (HistoryEntryListTest, entriesStayFoundWhenLaterSnapshotsMoveTheListInMemory)
{
    buildThreeEntriesAndASnapshot();
    const auto combined = HistoryEntryList::historyAndSnapshotsOf (&controller);
    const auto snapshots = HistoryEntryList::snapshotsOf (&controller);
    const auto* before = controller.snapshots.data();

    // Adding this many snapshots is meant to outgrow the vector's capacity, which moves its
    // elements and invalidates pointers taken earlier.
    for (int i = 0; i < 20; ++i)
        controller.takeSnapshot ("later " + juce::String (i), {});

    ASSERT_NE (controller.snapshots.data(), before) << "the fixture must make the snapshots move";
    EXPECT_EQ (combined.size(), 4) << "later entries are not listed";
    EXPECT_EQ (snapshots.size(), 1);
    // The expected address is read again after the move, so a list that had kept raw pointers
    // would fail here.
    EXPECT_EQ (combined.at (2), &controller.snapshots[0]);
    EXPECT_EQ (combined.at (2)->name, "Mid");
    EXPECT_EQ (snapshots.at (0), &controller.snapshots[0]);
    EXPECT_EQ (combined.indexOf (&controller.snapshots[0]), 2);
}

TEST_F (HistoryEntryListTest, entriesDroppedSinceAreNoLongerFound)
{
    buildThreeEntriesAndASnapshot();
    const auto list = HistoryEntryList::historyAndSnapshotsOf (&controller);

    // The list was taken before this call, so its items now refer to entries that no longer exist
    // and must come back as null.
    controller.clearHistory();

    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ (list.at (i), nullptr) << i;
}

TEST_F (HistoryEntryListTest, withoutAControllerTheListIsEmpty)
{
    // A null controller must behave like a default-constructed list.
    for (const auto& list : { HistoryEntryList::historyAndSnapshotsOf (nullptr), HistoryEntryList::snapshotsOf (nullptr), HistoryEntryList() })
    {
        EXPECT_EQ (list.size(), 0);
        EXPECT_EQ (list.at (0), nullptr);
        EXPECT_EQ (list.getAssets(), nullptr);
    }
}
