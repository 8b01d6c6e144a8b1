#pragma once

#include <cstdint>
#include <string>

/**
    The kind of an edit. It travels with the rebuild of the music the edit causes, names the
    entry in the history and snapshot lists, and is stored with every snapshot as its identifier.
*/
enum class HistoryEvent : int32_t
{
    None = 0,
    NewProject = 1,
    LoadProject = 2,
    SelectAudioTrack = 3,
    SelectVideo = 4,
    Reshuffle = 5,
    ChangeSectionLength = 6,
    MoveSection = 7,
    ChangeSectionType = 8,
    ChangeUseTheme = 9,
    AddSection = 10,
    RemoveSection = 11,
    VolumeChange = 12
};

/** The identifier stored in project files: the enumerator's name, "None" outside 1 to 12. */
std::string serializeEvent (HistoryEvent event);

/** The value whose identifier equals text exactly (letter case included); None for any other text. */
HistoryEvent unserializeEvent (const std::string& text);

/** The text shown for an entry of this kind; empty outside 1 to 12. */
std::string getHistoryEventText (HistoryEvent event);
