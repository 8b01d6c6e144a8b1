#pragma once

#include "engine/HistoryEvent.h"
#include "project/ProjectData.h"

#include <juce_graphics/juce_graphics.h>

class PackageLookup;

/**
    One undo entry or named snapshot: a complete copy of the project document, when it was
    made, the kind of edit, and for snapshots a name and a status colour. A plain value.
*/
class HistoryAction
{
public:
    /**
        The line shown for the entry in the history and snapshot lists: the name, or the edit's
        text with the package's name (a package choice) or the video's file name (a video choice);
        with withTime, prefixed by the local time as "dd/mm/yy HH:MM - ".
    */
    juce::String getText (PackageLookup* assets, bool withTime) const;

    ProjectData projectData;
    /** Milliseconds since 1970-01-01 UTC. */
    int64_t timestamp = 0;
    /** Empty in history entries. */
    juce::String name;
    /** Transparent black in history entries. */
    juce::Colour colour;
    HistoryEvent event = HistoryEvent::None;
    bool isSnapshot = false;
};
