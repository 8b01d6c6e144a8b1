/*
 * Fixes the identifier and the display text of each history event, and checks that the identifier
 * leads back to the event. Reading needs an exact match, and other words fall back to None.
 */
#include "engine/HistoryEvent.h"

#include <gtest/gtest.h>

TEST (HistoryEvent, everyValueHasItsIdentifierAndTextAndReadsBack)
{
    struct Case
    {
        int32_t value;
        const char* identifier;
        const char* text;
    };

    // The last two rows lie just outside the range 0 to 12 and must give the same strings as None.
    const Case cases[] = {
        { 0, "None", "" },
        { 1, "NewProject", "New project" },
        { 2, "LoadProject", "Load project" },
        { 3, "SelectAudioTrack", "Select audio track" },
        { 4, "SelectVideo", "Select video" },
        { 5, "Reshuffle", "Reshuffle section" },
        { 6, "ChangeSectionLength", "Change section length" },
        { 7, "MoveSection", "Move section" },
        { 8, "ChangeSectionType", "Change section type" },
        { 9, "ChangeUseTheme", "Add/Remove brand melody" },
        { 10, "AddSection", "Add section" },
        { 11, "RemoveSection", "Remove section" },
        { 12, "VolumeChange", "Change volume" },
        { 13, "None", "" },
        { -1, "None", "" },
    };

    for (const auto& c : cases)
    {
        const auto event = static_cast<HistoryEvent> (c.value);
        EXPECT_EQ (serializeEvent (event), c.identifier) << c.value;
        EXPECT_EQ (getHistoryEventText (event), c.text) << c.value;

        // 13 and -1 are written as "None", which reads back as 0, so they can't make the round
        // trip.
        if (c.value >= 0 && c.value <= 12)
        {
            EXPECT_EQ (static_cast<int32_t> (unserializeEvent (c.identifier)), c.value) << c.identifier;
        }
    }
}

TEST (HistoryEvent, unknownOrDifferentlyCasedWordsReadAsNone)
{
    // Near matches don't count: other case, a leading space, the display text and the number are
    // all refused.
    for (const auto* word : { "reshuffle", "RESHUFFLE", "", " Reshuffle", "Reshuffle section", "13" })
        EXPECT_EQ (unserializeEvent (word), HistoryEvent::None) << word;

    EXPECT_EQ (unserializeEvent ("Reshuffle"), HistoryEvent::Reshuffle);
}
