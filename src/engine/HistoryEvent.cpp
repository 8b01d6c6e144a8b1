/*
 * Translates edit kinds to and from their stored identifiers and gives their display texts. One
 * table holds both strings per kind, and namesOf is the single place that turns a value into a
 * table position. The reverse lookup is built from the forward one on first use. The table's order
 * must follow the enumerator values, or names would shift to other kinds.
 */
#include "engine/HistoryEvent.h"

#include <array>
#include <unordered_map>

namespace
{
struct EventNames
{
    const char* identifier;
    const char* displayText;
};

// Indexed by value - 1.
constexpr std::array<EventNames, 12> eventNames { {
    { "NewProject", "New project" },
    { "LoadProject", "Load project" },
    { "SelectAudioTrack", "Select audio track" },
    { "SelectVideo", "Select video" },
    { "Reshuffle", "Reshuffle section" },
    { "ChangeSectionLength", "Change section length" },
    { "MoveSection", "Move section" },
    { "ChangeSectionType", "Change section type" },
    { "ChangeUseTheme", "Add/Remove brand melody" },
    { "AddSection", "Add section" },
    { "RemoveSection", "Remove section" },
    { "VolumeChange", "Change volume" },
} };

// Null stands for None and for values outside the table, so each caller supplies its own fallback.
// Reshuffle, value 5, finds the entry at index 4.
const EventNames* namesOf (HistoryEvent event)
{
    const auto value = static_cast<int32_t> (event);
    if (value < 1 || value > static_cast<int32_t> (eventNames.size()))
        return nullptr;

    return &eventNames[static_cast<size_t> (value - 1)];
}
} // namespace

std::string serializeEvent (HistoryEvent event)
{
    const auto* names = namesOf (event);
    return names != nullptr ? names->identifier : "None";
}

HistoryEvent unserializeEvent (const std::string& text)
{
    // Built once from serializeEvent so the two directions cannot disagree.
    static const auto map = []
    {
        std::unordered_map<std::string, HistoryEvent> words;
        // Starts at 0 so that "None" gets an entry as well; the upper bound is inclusive because
        // values run one ahead of the table's indexes.
        for (int32_t value = 0; value <= static_cast<int32_t> (eventNames.size()); ++value)
            words.emplace (serializeEvent (static_cast<HistoryEvent> (value)), static_cast<HistoryEvent> (value));
        return words;
    }();

    const auto found = map.find (text);
    return found != map.end() ? found->second : HistoryEvent::None;
}

std::string getHistoryEventText (HistoryEvent event)
{
    const auto* names = namesOf (event);
    return names != nullptr ? names->displayText : "";
}
