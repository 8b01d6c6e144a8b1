#pragma once

#include "engine/ScoreTime.h"
#include "tables/ScorePartType.h"

#include <optional>
#include <vector>

class Package;

/**
    Where the sections of a project go on the video's length, apart from the page that applies it:
    the default layout when a video arrives for sections that are not placed yet, the stretch of a
    placed layout onto a new video's length, and the retiming of starts for a new tempo.

    Lengths are in seconds and tempos in beats per minute; a tempo or a length that is not
    positive places nothing (callers only lay out once both are known).
*/
namespace SectionLayout
{
/** How long the package's sonic logo holds the end of the video: its sample's length plus half a
    second. None when the package has no logo sound (no sample, no file name, nothing decoded). */
std::optional<double> sonicLogoSeconds (const Package* package);

/** True when at least one section has been given a start, as the running sum of the starts in
    beats (truncated after every step) tells: a new project holds all its sections at 0. */
bool arePlaced (const std::vector<ScoreTime>& starts);

/** What the default layout does to a list of sections: the sections removed, by their index at
    the time of each removal, one after the other, then a start for every section that remains. */
struct Plan
{
    std::vector<int> removals;
    std::vector<ScoreTime> starts;
};

/**
    The default layout for sections that are all at 0, as a new project holds them (Start, Build
    Up, Climax, Build Down, Sonic Logo). Without a logo sound the last Sonic Logo section goes
    first; the video's length in whole bars then decides how many of the others stay and where
    they start, in whole bars. With a logo, the Sonic Logo section ends the layout logoSeconds
    before the video's end, and the other sections share what is left.

    Any other list stays in range: a removal past the end, or one that would leave no section, is
    skipped; sections beyond the layout's starts take its last start. A logo too long for the video
    (it would start at or before the section in front of it, or at the very end) is dropped.
*/
Plan defaultLayout (const std::vector<ScorePartType>& types, double videoSeconds, double tempo, std::optional<double> logoSeconds);

/**
    The starts of placed sections moved onto a new video's length: each keeps its share of the
    previous length (of the new one when none was known), snapped to whole bars. Starts measured
    at no known tempo are read at the current one.
*/
std::vector<ScoreTime> stretchedStarts (const std::vector<ScoreTime>& starts, double previousTempo, double previousSeconds, double tempo, double videoSeconds);

/** The start at the share of the video's length, in whole bars at the tempo (halves away from zero). */
ScoreTime startAtFraction (double fraction, double videoSeconds, double tempo);

/**
    A start that keeps its time when the tempo changes, snapped to an even beat of the new tempo.
    A start measured at no known tempo is kept as it is.
*/
ScoreTime retimedStart (ScoreTime start, double previousTempo, double tempo);
} // namespace SectionLayout
