#pragma once

#include <juce_core/juce_core.h>

class Song;
struct ScorePart;

/**
    Explains how the engine filled one section of a composed song: the package's loop loudness
    span, the part-loudness ranking and the part-name pool, the section's targets and counts,
    every loop candidate with the reason it was taken or refused, and the chosen theme, loops
    and events. Plain text, one line feed after every line.

    Reads only. part may be null ("No score part for this section.", no line feed); song must
    not be null when part is not. Message thread, never while the song is being rebuilt.
*/
juce::String buildScorePartDebugText (const Song* song, const ScorePart* part);
