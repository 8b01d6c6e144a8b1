/*
 * Computes where sections start, in musical time, from lengths in seconds and a tempo, without
 * touching the project. The default layout picks a row of start shares by the video's length in
 * bars, thins the list of sections to match, and turns each share into a bar. Stretching turns
 * existing starts back into shares and sends them through the same conversion, while retiming
 * keeps the seconds and changes the beats. Starts are limited to what 32 bits can hold before they
 * are narrowed.
 */
#include "editor/SectionLayout.h"

#include "engine/Package.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The removals are applied one after the other, so each index counts in the list the earlier ones
// left; the fractions are shares of the video's length.
struct Row
{
    std::vector<int> removals;
    std::vector<double> fractions;
};

// The first row that fits the video's length: longer videos keep more sections.
Row rowFor (double videoSeconds, double bars)
{
    const auto wholeBars = (int) bars;

    // A video of 20 seconds or less falls through to the next row even when it has five bars or
    // more.
    if (videoSeconds > 20.0 && wholeBars >= 5)
        return { {}, { 0.0, 0.2, 0.48, 0.84 } };

    if (wholeBars >= 4)
        return { { 3 }, { 0.0, 0.2, 0.58 } };

    if (wholeBars == 3)
        return { { 1, 2 }, { 0.0, 0.4 } };

    // From Start, Build Up, Climax, Build Down and Sonic Logo, removing 0, 0 and 1 leaves Climax
    // and Sonic Logo.
    return { { 0, 0, 1 }, { 0.0 } };
}

bool removeAt (std::vector<ScorePartType>& types, int index, std::vector<int>& removals)
{
    // The list never empties and never loses an index it does not have.
    if (index < 0 || index >= (int) types.size() || types.size() < 2)
        return false;

    types.erase (types.begin() + index);
    removals.push_back (index);
    return true;
}

void removeLastSonicLogo (std::vector<ScorePartType>& types, std::vector<int>& removals)
{
    const auto found = std::find (types.rbegin(), types.rend(), ScorePartType::SonicLogo);

    // The distance to rend() is one more than the forward index: a logo at the end of five
    // sections gives 5 - 1 = 4.
    if (found != types.rend())
        removeAt (types, (int) std::distance (found, types.rend()) - 1, removals);
}

double secondsPerBeat (double tempo)
{
    return 60.0 / tempo;
}

// A start that lies far past the video's end grows without bound with a longer video or a faster
// tempo; it stays a whole number of beats that fits in 32 bits, the most a project file holds.
double withinWholeBeats (double units, double beatsPerUnit)
{
    const auto most = std::floor ((double) std::numeric_limits<int32_t>::max() / beatsPerUnit);
    return std::clamp (units, 0.0, most);
}

// The logo goes when it would leave the section in front of it no length or start at the end.
bool logoFits (const std::vector<ScoreTime>& starts, size_t logoIndex, double videoSeconds, double tempo)
{
    // Needs a logoIndex of at least 1; defaultLayout ensures it, as each row holds a fraction
    // before the logo's is added.
    const auto logoBeats = starts[logoIndex].inBeats();
    return logoBeats > starts[logoIndex - 1].inBeats() && logoBeats * secondsPerBeat (tempo) < videoSeconds;
}
} // namespace

namespace SectionLayout
{
std::optional<double> sonicLogoSeconds (const Package* package)
{
    if (package == nullptr || package->sonicLogo == nullptr)
        return std::nullopt;

    const auto& logo = *package->sonicLogo;

    // Written as a negated comparison so that a NaN rate is refused too.
    if (logo.name.empty() || logo.lengthInSamples == 0 || !(logo.sampleRate > 0.0))
        return std::nullopt;

    return (double) logo.lengthInSamples / logo.sampleRate + 0.5;
}

bool arePlaced (const std::vector<ScoreTime>& starts)
{
    int64_t total = 0;

    for (const auto& start : starts)
        total = (int64_t) ((double) total + start.inBeats());

    return total != 0;
}

Plan defaultLayout (const std::vector<ScorePartType>& types, double videoSeconds, double tempo, std::optional<double> logoSeconds)
{
    Plan plan;

    if (!(videoSeconds > 0.0) || !(tempo > 0.0))
        return plan;

    auto remaining = types;

    if (!logoSeconds.has_value())
        removeLastSonicLogo (remaining, plan.removals);

    // A bar is four beats: 30 seconds at 120 beats per minute make 30 / (4 * 0.5) = 15 bars.
    auto row = rowFor (videoSeconds, videoSeconds / (4.0 * secondsPerBeat (tempo)));

    for (const auto index : row.removals)
        removeAt (remaining, index, plan.removals);

    if (logoSeconds.has_value())
    {
        // A logo of 3 seconds in a video of 30 gives a share of 0.9, so a section at 0.2 moves to
        // 0.18. A logo longer than the video is held at 0.
        const auto share = std::clamp (1.0 - *logoSeconds / videoSeconds, 0.0, 1.0);

        for (auto& fraction : row.fractions)
            fraction *= share;

        row.fractions.push_back (share);
    }

    for (size_t i = 0; i < remaining.size(); ++i)
        plan.starts.push_back (startAtFraction (row.fractions[std::min (i, row.fractions.size() - 1)], videoSeconds, tempo));

    const auto logoIndex = row.fractions.size() - 1;

    // The size check must come before the list is indexed, as a short list may end before the
    // logo's place.
    if (logoSeconds.has_value() && logoIndex < remaining.size() && remaining[logoIndex] == ScorePartType::SonicLogo && !logoFits (plan.starts, logoIndex, videoSeconds, tempo))
    {
        removeAt (remaining, (int) logoIndex, plan.removals);
        // Removal cannot be refused here, as an index of at least 1 inside the list means two
        // sections or more; the starts therefore stay matched to the sections.
        plan.starts.erase (plan.starts.begin() + (std::ptrdiff_t) logoIndex);
    }

    return plan;
}

std::vector<ScoreTime> stretchedStarts (const std::vector<ScoreTime>& starts, double previousTempo, double previousSeconds, double tempo, double videoSeconds)
{
    std::vector<ScoreTime> stretched;

    if (!(videoSeconds > 0.0) || !(tempo > 0.0))
        return starts;

    const auto measuredTempo = previousTempo > 0.0 ? previousTempo : tempo;
    const auto reference = previousSeconds != 0.0 ? previousSeconds : videoSeconds;

    // Beat 32 at 120 is 16 seconds; in a previous length of 32 that is a share of 0.5, which
    // becomes bar 16 in a video of 64 seconds.
    for (const auto& start : starts)
        stretched.push_back (startAtFraction (start.inBeats() * secondsPerBeat (measuredTempo) / reference, videoSeconds, tempo));

    return stretched;
}

ScoreTime startAtFraction (double fraction, double videoSeconds, double tempo)
{
    // Rounding to beats first can change the bar: 5.6 beats become 6, then 1.5 bars become 2,
    // where 5.6 / 4 alone would round to 1.
    const auto beats = std::round (fraction * videoSeconds / secondsPerBeat (tempo));
    return { (int32_t) withinWholeBeats (std::round (beats / 4.0), 4.0), 0 };
}

ScoreTime retimedStart (ScoreTime start, double previousTempo, double tempo)
{
    if (!(previousTempo > 0.0) || !(tempo > 0.0))
        return start;

    const auto seconds = (float) (start.inBeats() * secondsPerBeat (previousTempo));
    const auto beats = std::round ((double) seconds / secondsPerBeat (tempo));
    // Rounds to beats, then to pairs of beats: beat 8 at 120 is 4 seconds, or 6.67 beats at 100,
    // which goes to 7, then 3.5 pairs, then 4, so beat 8.
    return ScoreTime::fromWholeBeats ((int32_t) (2.0 * withinWholeBeats (std::round (beats / 2.0), 2.0)));
}
} // namespace SectionLayout
