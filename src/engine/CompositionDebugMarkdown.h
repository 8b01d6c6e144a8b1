#pragma once

#include "engine/QALogFeedback.h"
#include "engine/TimeMarker.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

class Song;
struct ScorePart;

/**
    What the composition debug log needs of the project and the asset library, copied on the
    message thread so the document never reads live project data.
*/
struct CompositionDebugProject
{
    /** Set when a package is current or the project names one (an id of 0 or more). */
    bool hasPackage = false;
    /** The current package's id, else the project's package id. */
    int packageId = -1;
    /** The package's name; empty when the asset library has no package of that id. */
    std::optional<juce::String> packageName;
    /** The project's sections in list order; a missing entry is an empty optional. */
    std::vector<std::optional<TimeMarker>> sections;
};

/**
    The Markdown report of one section: overview, package and part loudness, targets and
    counts, loop candidates with their status, theme, loops and events. part may be null; song
    must not be null when part is not. Every line ends with a line feed.
*/
juce::String buildScorePartDebugMarkdownImpl (const Song* song, const ScorePart* part);

/**
    The whole composition debug log a tester sends with a recording: package, feedback, then
    the report of every section, matched to the song's score parts by start. song is not null.
*/
juce::String buildCompositionDebugLog (const Song* song, const CompositionDebugProject& project, const QALogFeedback& feedback);
