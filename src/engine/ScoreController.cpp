/*
 * Composes the sections of a score and then lays their samples out on the song's time line.
 * makePart fills one section at a time: it measures the candidates' loudness range, picks a part
 * name unlike the neighbouring ones, and orders and filters the candidates, trying again with
 * another name when the result falls short. computeEvents then walks the finished parts and turns
 * their loops, events and themes into timed events, replacing the earlier ones. The name pools
 * must be set before makePart for them to narrow its choice, and the parts must be filled before
 * computeEvents. Both steps give up early on a tempo that is not finite and positive.
 */
#include "engine/ScoreController.h"

#include "engine/AudioFile.h"
#include "engine/Package.h"
#include "engine/PartLufsAnalyzer.h"
#include "engine/Score.h"
#include "engine/ScorePositionRules.h"
#include "engine/ShuffleVector.h"
#include "engine/UniformRandomIndex.h"
#include "tables/PartDescriptors.h"
#include "tables/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
bool hasKick (const AudioFile* file)
{
    return file != nullptr && std::find (file->instruments.begin(), file->instruments.end(), "kick") != file->instruments.end();
}

double lufsOr (const AudioFile* file, double withoutAnalytics) noexcept
{
    return file->hasAnalytics ? file->lufs : withoutAnalytics;
}

// Drums come before everything else and are ordered among themselves by before. Two samples that
// are not drums compare as equal, so a stable sort leaves their order alone. The loudness is read
// only when both are drums.
template <typename Before>
bool drumsFirst (const AudioFile* a, const AudioFile* b, double withoutAnalytics, Before before)
{
    const auto aIsDrum = AudioFile::isLoopOf (a, LoopSubType::Drums);
    const auto bIsDrum = AudioFile::isLoopOf (b, LoopSubType::Drums);

    if (aIsDrum != bIsDrum)
        return aIsDrum;

    return aIsDrum && before (lufsOr (a, withoutAnalytics), lufsOr (b, withoutAnalytics));
}

//==============================================================================
struct Neighbours
{
    std::string previous, next;
};

// A part outside the score's list is about to be appended: the current last part precedes it.
Neighbours findNeighbours (Score* score, ScorePart& part)
{
    if (score == nullptr || score->parts.empty())
        return {};

    // Found by address, in constant time: composing every section stays linear.
    auto& parts = score->parts;
    // The part may lie outside the array, and the built-in < gives no dependable order for
    // unrelated pointers; std::less does.
    const std::less<const ScorePart*> before;
    const auto* first = parts.data();

    if (before (&part, first) || ! before (&part, first + parts.size()))
        return { parts.back().currentPartName, {} };

    const auto index = static_cast<size_t> (&part - first);
    // A side effect on the part: its last-part flag is refreshed here, but only when it already
    // sits in the score's list.
    part.isLastPart = index + 1 == parts.size();

    return { index > 0 ? parts[index - 1].currentPartName : std::string(),
             index + 1 < parts.size() ? parts[index + 1].currentPartName : std::string() };
}

bool isPartNameForbidden (const std::string& name, const std::string& excludedName, const std::string& previousName,
                          const std::string& nextName, bool checkNext)
{
    // An empty name stands for no neighbour or no exclusion and so forbids nothing.
    const auto same = [&name] (const std::string& other) { return ! other.empty() && name == other; };
    return same (excludedName) || same (previousName) || (checkNext && same (nextName));
}

std::vector<std::string> keepIf (const std::vector<std::string>& names, const std::function<bool (const std::string&)>& keep)
{
    std::vector<std::string> kept;
    std::copy_if (names.begin(), names.end(), std::back_inserter (kept), keep);
    return kept;
}

// The first non-empty tier: away from every neighbour, then from the previous one only, then
// only unlike the excluded name, then every allowed name.
std::vector<std::string> buildNameList (const std::vector<std::string>& allowed, const std::string& excluded,
                                        const Neighbours& neighbours)
{
    const std::function<bool (const std::string&)> tiers[] = {
        [&] (const std::string& name) { return ! isPartNameForbidden (name, excluded, neighbours.previous, neighbours.next, true); },
        [&] (const std::string& name) { return ! isPartNameForbidden (name, excluded, neighbours.previous, neighbours.next, false); },
        [&] (const std::string& name) { return excluded.empty() || name != excluded; },
    };

    for (const auto& tier : tiers)
    {
        auto names = keepIf (allowed, tier);

        if (! names.empty())
            return names;
    }

    return allowed;
}

//==============================================================================
void resetMaterial (ScorePart& part)
{
    part.theme = nullptr;
    part.loopList.files.clear();
    part.eventList.files.clear();
    part.lufsFallbackLoops.clear();
    part.currentPartName.clear();
}

void clearTargets (ScorePart& part)
{
    part.useLufsTarget = false;
    part.minTargetLoopLufs = 0.0;
    part.maxTargetLoopLufs = 0.0;
    part.maxIndividualLoopLufs = 0.0;
    part.lufsRatioMin = -1.0;
    part.lufsRatioMax = -1.0;
    part.maxLufsRatio = -1.0;
}

// Draws fresh counts in the descriptor row itself and copies them to the part; without a row they
// stay 0. The loudness targets are cleared as well, so setTargets has to run afterwards.
void takeCounts (ScorePart& part, PartDescriptor* row)
{
    part.maxLoopCount = 0;
    part.loopCount = 0;
    part.eventCount = 0;

    if (row != nullptr)
    {
        row->loopCount.redraw();
        row->eventCount.redraw();
        part.maxLoopCount = row->loopCount.value;
        part.loopCount = row->loopCount.value;
        part.eventCount = row->eventCount.value;
    }

    clearTargets (part);
}

// The sorts are stable and run one after another, so the last one applied decides the front of the
// list and the earlier orders survive among its equals. With both bass lines and kicks asked for,
// kicks lead and bass lines come first among the rest.
void orderCandidates (AudioFileList& list, const PartCompositionRules& rules)
{
    auto& files = list.files;

    if (rules.sortBassLinesFirst)
        std::stable_sort (files.begin(), files.end(), bassLinesFirst);

    if (rules.sortDrumsLoudestFirst)
    {
        std::stable_sort (files.begin(), files.end(), drumsLoudestFirst);
        // Mixes the louder half of the drums, so the loudest one does not win every time while the
        // quieter half keeps its place behind them.
        shuffleLeadingDrumFraction (list, 0.5);
    }

    if (rules.sortDrumsQuietestFirst)
    {
        std::stable_sort (files.begin(), files.end(), drumsQuietestFirst);
        shuffleLeadingDrumFraction (list, 0.5);
    }

    if (rules.sortKickFirst)
        std::stable_sort (files.begin(), files.end(), kickFirst);
}

// Removes every sample the predicate picks; the first of them the rules accept is the theme.
AudioFile* takeTheme (AudioFileList& working, const ScorePart& part, bool (*picks) (const AudioFile*))
{
    auto& files = working.files;
    const auto removed = std::stable_partition (files.begin(), files.end(), [picks] (const AudioFile* f) { return ! picks (f); });
    // The picked samples are copied out first, because the erase below invalidates the iterators
    // to them. The stable partition has kept their order, so the search still meets them in
    // candidate order.
    const std::vector<AudioFile*> picked (removed, files.end());
    files.erase (removed, files.end());

    const auto accepted = std::find_if (picked.begin(), picked.end(), [&part] (AudioFile* f) { return part.matchRules (f, false); });
    return accepted != picked.end() ? *accepted : nullptr;
}

bool isFlaggedTheme (const AudioFile* file)
{
    return file != nullptr && file->isTheme;
}

bool isMelodyLoop (const AudioFile* file)
{
    return AudioFile::isLoopOf (file, LoopSubType::Melody);
}

// Flagged themes leave the working list even when the rules reject them all, so fill cannot place
// them as ordinary samples. Melody loops leave it only when no flagged theme was accepted.
void pickTheme (AudioFileList& working, ScorePart& part)
{
    part.theme = takeTheme (working, part, isFlaggedTheme);

    if (part.theme == nullptr)
        part.theme = takeTheme (working, part, isMelodyLoop);
}

bool eventsComplete (const ScorePart& part)
{
    // An event count of 0 is complete from the start, so the loops alone then decide when fill
    // stops.
    return static_cast<int64_t> (part.eventList.files.size()) >= part.eventCount;
}

void fill (AudioFileList& working, ScorePart& part, bool shuffle)
{
    // The loop walks working.files while handing the same list to tryAddDrumAfterChords, which
    // therefore must not add or remove entries in it.
    for (auto* sample : working.files)
    {
        if (part.isLoopsFull() && eventsComplete (part))
            break;

        if (sample != nullptr && part.pushElement (sample) && AudioFile::isLoopOf (sample, LoopSubType::Chords))
            part.tryAddDrumAfterChords (working, shuffle);
    }
}

AudioFile* findQuietestFallback (const AudioFileList& working, const ScorePart& part)
{
    AudioFile* quietest = nullptr;

    // A loop without analytics has no loudness to compare and is passed over. Of equally quiet
    // loops the first in the working order wins.
    for (auto* sample : working.files)
        if (AudioFile::isLoop (sample) && sample->hasAnalytics && !part.isExcludedByTheme (sample) && part.matchLoopRules (sample, part.loopList, false) && (quietest == nullptr || sample->lufs < quietest->lufs))
            quietest = sample;

    return quietest;
}

// Tops the loops up with the quietest eligible ones, even past the maximum loudness target.
void addFallbackLoops (AudioFileList& working, ScorePart& part, bool shuffle)
{
    // Without a loudness target the choice made by fill stands as it is, even when it holds fewer
    // loops than the maximum.
    if (! part.useLufsTarget || part.maxLoopCount <= 0)
        return;

    // The search starts afresh after each addition, because the rules judge a loop against the
    // loops already in the part. It ends early when no candidate is left that they accept.
    while (static_cast<int64_t> (part.loopList.files.size()) < part.maxLoopCount)
    {
        auto* loop = findQuietestFallback (working, part);

        if (loop == nullptr)
            return;

        // Goes straight into the list instead of through pushElement, and is recorded as a
        // fallback so that it can be told apart from the loops chosen normally.
        part.loopList.files.push_back (loop);
        part.lufsFallbackLoops.insert (loop);

        if (loop->loopSubType == LoopSubType::Chords)
            part.tryAddDrumAfterChords (working, shuffle);
    }
}

bool differsFrom (const std::string& name, const std::string& other)
{
    return other.empty() || name != other;
}
} // namespace

//==============================================================================
bool ScoreController::hasUsableTempo() const noexcept
{
    // Callers divide by bpm, so zero, negative, infinite and not-a-number tempos all have to fail
    // here.
    return std::isfinite (bpm) && bpm > 0.0;
}

void ScoreController::setLoopLufsRange (const AudioFileList& candidates)
{
    minLoopLufs = 0.0;
    maxLoopLufs = 0.0;
    hasLoopAnalytics = false;

    for (const auto* file : candidates.files)
    {
        if (!AudioFile::isLoop (file) || !file->hasAnalytics)
            continue;

        // The first loop sets both ends instead of competing with the initial 0. Loops at -20 and
        // -12 give the range -20 to -12; a maximum started at 0 would stay at 0.
        minLoopLufs = hasLoopAnalytics ? std::min (minLoopLufs, file->lufs) : file->lufs;
        maxLoopLufs = hasLoopAnalytics ? std::max (maxLoopLufs, file->lufs) : file->lufs;
        hasLoopAnalytics = true;
    }
}

// Needs the package's ranking in its loudest-first order. The pools overlap: with ten entries and
// no ties, the climax pool is the six loudest, the intro pool the six quietest and the build-down
// pool the eight quietest, so two names serve both climax and intro.
void ScoreController::setPartNamePools (const Package& package)
{
    const auto& rankings = package.partLufsRankings;
    climaxPool = package.getTopPartNames (PartLufsAnalyzer::loudEndCount (rankings, 0.6));
    introPool = package.getBottomPartNames (PartLufsAnalyzer::quietEndCount (rankings, 0.6));
    buildDownPool = package.getBottomPartNames (PartLufsAnalyzer::quietEndCount (rankings, 0.8));
}

namespace
{
// The result points into the controller and is null for the section types that have no pool.
const std::vector<std::string>* poolFor (const ScoreController& controller, ScorePartType type)
{
    switch (type)
    {
        case ScorePartType::Start:     return &controller.introPool;
        case ScorePartType::Climax:    return &controller.climaxPool;
        case ScorePartType::BuildDown: return &controller.buildDownPool;
        case ScorePartType::BuildUp:
        case ScorePartType::SonicLogo:
        case ScorePartType::Silence:
        default:                       return nullptr;
    }
}

// The section's allowed names, cut down to the type's pool when that leaves any.
std::vector<std::string> allowedNamesFor (const ScoreController& controller, const ScorePart& part)
{
    const auto& allowed = part.timeMarker.allowedParts;
    const auto* pool = controller.legacyMode ? nullptr : poolFor (controller, part.timeMarker.type);

    if (pool == nullptr || pool->empty() || allowed.empty())
        return allowed;

    // Filtering keeps the order of the allowed names, which matters because chooseName takes the
    // first one when not shuffling.
    auto inPool = keepIf (allowed, [pool] (const std::string& name)
                          { return std::find (pool->begin(), pool->end(), name) != pool->end(); });
    return inPool.empty() ? allowed : inPool;
}

void setTargets (const ScoreController& controller, ScorePart& part, const PartDescriptor* row)
{
    // Leaving early keeps useLufsTarget false as takeCounts set it, and the part is then composed
    // without regard to loudness.
    if (! controller.hasLoopAnalytics || part.maxLoopCount <= 0 || controller.legacyMode || row == nullptr)
        return;

    // Ratios are positions within the candidates' loudness range: with loops from -20 to -12 the
    // span is 8, and a ratio of 0.25 becomes a target of -18.
    const auto span = controller.maxLoopLufs - controller.minLoopLufs;
    part.minTargetLoopLufs = controller.minLoopLufs + span * row->lufsRatio.min;
    part.maxTargetLoopLufs = controller.minLoopLufs + span * row->lufsRatio.max;
    part.maxIndividualLoopLufs = controller.minLoopLufs + span * row->maxLufsRatio.min;
    part.lufsRatioMin = row->lufsRatio.min;
    part.lufsRatioMax = row->lufsRatio.max;
    part.maxLufsRatio = row->maxLufsRatio.min;
    part.useLufsTarget = true;
}

std::string chooseName (const std::vector<std::string>& names, bool shuffle)
{
    if (names.empty())
        return {};

    return names[shuffle ? uniformRandomIndex (static_cast<uint32_t> (names.size())) : 0];
}
} // namespace

// Composes one section in place. Attempts repeat with a smaller name list until one succeeds or
// the names run out; in the latter case the material of the last attempt stays in the part.
void ScoreController::makePart (ScorePart* part, AudioFileList candidates, bool shuffle, const std::string& excludedPartName)
{
    if (part == nullptr)
        return;

    setLoopLufsRange (candidates);
    auto* row = getPartDescriptor (part->timeMarker.type);

    // The section is emptied, name included, but still gets its counts, so nothing from an earlier
    // composition lingers.
    if (! hasUsableTempo())
    {
        resetMaterial (*part);
        takeCounts (*part, row);
        part->partNameRetries = 0;
        return;
    }

    const auto neighbours = findNeighbours (score, *part);
    auto names = buildNameList (allowedNamesFor (*this, *part), excludedPartName, neighbours);
    int32_t retries = 0;

    // Every failed attempt drops its name, so the name list bounds the attempts.
    for (;;)
    {
        // Theme picking removes samples from the list, so each attempt needs its own copy of the
        // full candidates.
        auto working = candidates;
        resetMaterial (*part);
        takeCounts (*part, row);
        takeCounts (*part, row);
        setTargets (*this, *part, row);

        if (shuffle)
            shuffle_vector (working.files);

        // Ordering comes after the shuffle: the stable sorts keep the shuffled order among samples
        // they treat as equal, whereas shuffling later would undo them.
        orderCandidates (working, part->getRules());
        part->currentPartName = chooseName (names, shuffle);

        if (part->getRules().pickTheme)
            pickTheme (working, *part);

        fill (working, *part, shuffle);
        addFallbackLoops (working, *part, shuffle);

        const auto& name = part->currentPartName;
        // Success takes at least one loop, a reachable minimum loudness where there is a target,
        // and a name unlike the excluded and neighbouring ones. Names from the laxer tiers of
        // buildNameList fail this last test, so such a list is tried to its end.
        const auto succeeded = ! part->loopList.files.empty()
                               && (! part->useLufsTarget || part->canReachMinLoopLufsTarget (candidates))
                               && differsFrom (name, excludedPartName) && differsFrom (name, neighbours.previous)
                               && differsFrom (name, neighbours.next);

        if (succeeded)
            break;

        // name refers to the part's own string, not to an element of names, so it stays intact
        // while std::remove shifts the elements. Duplicates of the failed name go with it.
        names.erase (std::remove (names.begin(), names.end(), name), names.end());

        if (names.empty())
            break;

        // Counts new attempts, not failures: three distinct names that all fail give 2.
        ++retries;
    }

    part->partNameRetries = retries;
}

//==============================================================================
bool bassLinesFirst (AudioFile* a, AudioFile* b)
{
    return AudioFile::isLoopOf (a, LoopSubType::BassLine) && !AudioFile::isLoopOf (b, LoopSubType::BassLine);
}

bool kickFirst (AudioFile* a, AudioFile* b)
{
    return hasKick (a) && ! hasKick (b);
}

bool drumsLoudestFirst (AudioFile* a, AudioFile* b)
{
    // A drum without analytics counts as minus infinity here, and as plus infinity in
    // drumsQuietestFirst, so in both orders it follows the measured drums.
    return drumsFirst (a, b, -std::numeric_limits<double>::infinity(), std::greater<double>());
}

bool drumsQuietestFirst (AudioFile* a, AudioFile* b)
{
    return drumsFirst (a, b, std::numeric_limits<double>::infinity(), std::less<double>());
}

// Shuffles only the first drums of the list among the positions they already hold; other samples
// do not move.
void shuffleLeadingDrumFraction (AudioFileList& list, double fraction)
{
    std::vector<size_t> positions;

    for (size_t i = 0; i < list.files.size(); ++i)
        if (AudioFile::isLoopOf (list.files[i], LoopSubType::Drums))
            positions.push_back (i);

    if (positions.size() < 2)
        return;

    // The share rounds up: five drums at 0.5 give ceil (2.5) = 3 to mix. Two drums give 1, which
    // leaves the order as it was. The clamp keeps the count within the positions found.
    const auto share = std::ceil (static_cast<double> (positions.size()) * std::clamp (fraction, 0.0, 1.0));
    const auto leading = std::max<size_t> (1, static_cast<size_t> (share));
    std::vector<AudioFile*> drums;

    for (size_t i = 0; i < leading; ++i)
        drums.push_back (list.files[positions[i]]);

    shuffle_vector (drums);

    for (size_t i = 0; i < leading; ++i)
        list.files[positions[i]] = drums[i];
}

//==============================================================================
namespace
{
constexpr double drumCutFade = 0.0625;
constexpr double otherCutFade = 0.125;
// How much of the final transient interval must fit into the section for a cut at its end: nearly
// all of it for melody loops, a little over half for other samples.
constexpr float melodyCutShare = 0.95f;
constexpr float otherCutShare = 0.6f;

bool fitsInBeats (double beats) noexcept
{
    // Comparing before the conversion matters, since casting a double outside the int32_t range is
    // undefined. A value that is not a number fails as well.
    return std::isfinite (beats) && beats >= std::numeric_limits<int32_t>::min()
           && beats <= std::numeric_limits<int32_t>::max();
}

bool leadsIntoNextSection (const AudioFile& sample) noexcept
{
    return sample.eventSubType == EventSubType::Riser || sample.eventSubType == EventSubType::Fill;
}

/** Where one part's samples go: the section's start, its end and its length in whole beats. */
struct Section
{
    const ScorePart& part;
    bool isLast;
    double start;
    double next;
    // Truncated towards zero, and negative when the next section starts before this one.
    int64_t wholeBeats;
};

/** How a sample ends within its section, in its own frames. */
struct Cut
{
    /** The section is not a whole number of passes and the sample has transients to cut at. */
    bool atTransient;
    // Counted from the start of the section across all passes of the sample, so it can exceed the
    // sample's own length.
    int64_t end;
    double fade;
};

// Far beyond any real sample: keeps hostile transient positions inside the frame arithmetic.
constexpr size_t largestTransient = size_t (1) << 40;
// Just below 2 to the power of 53, so a double can still hold whole frame counts of this size
// exactly.
constexpr double largestFrameCount = 9.0e15;

int32_t toBeatCount (double beats) noexcept
{
    return static_cast<int32_t> (std::clamp (beats, static_cast<double> (std::numeric_limits<int32_t>::min()),
                                              static_cast<double> (std::numeric_limits<int32_t>::max())));
}

// Integer division rounds towards zero, which is wrong for negative frames: -5 / 4 gives -1, while
// this returns -2. The divisor must be positive.
int64_t floorDivide (int64_t value, int64_t divisor) noexcept
{
    const auto quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Turns one sample at a time into a score event and appends it to the list it was given. Samples
// that cannot be timed, or that would start before the song, are left out without a trace. The
// tempo must be finite and positive, and the list must outlive the object.
class Placement
{
public:
    Placement (double tempo, std::vector<ScoreEvent>& eventsToFill)
        : bpm (tempo), beatSeconds (60.0 / tempo), events (eventsToFill)
    {
    }

    void place (AudioFile* sample, const Section& section)
    {
        // The length later serves as a divisor in cutAtTransient and the rate in lengthInBeats.
        // The negated comparison also catches a rate that is not a number.
        if (sample == nullptr || sample->lengthInSamples == 0 || ! (sample->sampleRate > 0.0))
            return;

        // In the last section there is nothing left for a riser or fill to lead into.
        if (getScorePositionRules().dropClosingRisers && section.isLast && leadsIntoNextSection (*sample))
            return;

        const auto beats = lengthInBeats (*sample);
        const auto framesPerBeat = std::trunc (beatSeconds * sample->sampleRate);
        const auto sectionFrames = std::floor (beatSeconds * static_cast<double> (section.wholeBeats) * sample->sampleRate);

        // These limits keep the later casts to integers defined and stop a zero beat length from
        // reaching the division in framesToTime. The negated test rejects a section length that is
        // not a number.
        if (! fitsInBeats (beats) || framesPerBeat < 1.0 || framesPerBeat > largestFrameCount
            || ! (std::abs (sectionFrames) <= largestFrameCount))
            return;

        ScoreTime start;

        if (! findStart (*sample, section, beats, start))
            return;

        const auto cut = cutAtTransient (*sample, static_cast<int64_t> (sectionFrames));
        ScoreEvent event;
        event.start = start;
        event.audioFile = sample;
        event.fadeOutTime = { 0, 0, cut.fade };
        // A loop spans the whole section however short the sample is, so 8 beats of material in a
        // 32-beat section still give a length of 32. Other samples keep their own length in beats.
        event.length = ScoreTime::fromWholeBeats (toBeatCount (AudioFile::isLoop (sample) ? static_cast<double> (section.wholeBeats) : beats));

        if (AudioFile::isLoop (sample) && cut.atTransient)
            event.length = framesToTime (cut.end, static_cast<int64_t> (framesPerBeat));

        event.gainRectifier = drumGain (*sample, section.part);
        events.push_back (event);
    }

private:
    // At the song's tempo; a sample of its own tempo lasts its own beats. Risers and fills
    // round, everything else rounds up to a whole beat.
    double lengthInBeats (const AudioFile& sample) const
    {
        // A 120 bpm sample of 4 seconds in a 60 bpm song has a ratio of 0.5, so it lasts 8 seconds
        // there, which is again 8 beats. A sample without a tempo gets a ratio of 1 and keeps its
        // duration in seconds.
        const auto ratio = bpm / (sample.tempo > 0.0 ? sample.tempo : bpm);
        const auto seconds = static_cast<double> (sample.lengthInSamples) / sample.sampleRate / ratio;
        const auto beats = seconds / beatSeconds;
        return leadsIntoNextSection (sample) ? std::round (beats) : std::ceil (beats);
    }

    // False when the sample would start before the song.
    static bool findStart (const AudioFile& sample, const Section& section, double beats, ScoreTime& start)
    {
        const auto riserPoint = sample.riserPoint.inBeats();
        const auto latest = std::trunc (section.next - beats);
        auto whole = 0.0;

        // The first matching case wins. With the next section at beat 64, a riser point of 6
        // starts the sample at 58 so that the point meets the boundary; a riser of 8 beats without
        // one starts at 56 and ends there. A start before this section is allowed.
        if (riserPoint != 0.0)
            whole = std::trunc (section.next - riserPoint);
        else if (leadsIntoNextSection (sample))
            whole = latest;
        else if (sample.eventSubType == EventSubType::Phrase && latest > section.start)
            whole = drawPhraseStart (std::trunc (section.start), latest);
        else
        {
            // Takes the marker's time unchanged, including any part of a beat, while the other
            // cases give whole beats.
            start = section.part.timeMarker.scoreTime;
            return section.start >= 0.0;
        }

        if (whole < 0.0 || ! fitsInBeats (whole))
            return false;

        start = ScoreTime::fromWholeBeats (static_cast<int32_t> (whole));
        return true;
    }

    static double drawPhraseStart (double base, double latest)
    {
        if (! (latest - base > 0.0))
            return base;

        // Both ends are possible starts, hence the extra one: from 32 to 40 there are nine
        // choices. The check above keeps the divisor of the modulo positive.
        const auto choices = static_cast<int64_t> (latest - base) + 1;
        return base + static_cast<double> (RandomSource::current().next31() % choices);
    }

    // A sample that does not fill the section in whole passes is cut at the last transient
    // interval that still fits well enough, and the cut is faded.
    static Cut cutAtTransient (const AudioFile& sample, int64_t sectionFrames)
    {
        const auto frames = static_cast<int64_t> (sample.lengthInSamples);
        const auto& transients = sample.transients;

        // When whole passes fill the section the loop ends naturally. With fewer than two
        // transients there is no interval to cut at, so the section's end is used without a fade.
        if (sectionFrames % frames == 0 || transients.size() < 2)
            return { false, sectionFrames, 0.0 };

        const auto passes = std::max<int64_t> (0, floorDivide (sectionFrames, frames));
        const auto perPass = static_cast<int64_t> (transients.size());
        const auto lastPoint = (passes + 1) * perPass;
        // Numbers the transients across passes: the quotient is the pass and the remainder the
        // transient within it. The last index would otherwise name a transient of the following
        // pass, so it stands for the end of the current one.
        const auto pointAt = [&] (int64_t index)
        {
            if (index == lastPoint)
                return (passes + 1) * frames;

            const auto transient = std::min (transients[static_cast<size_t> (index % perPass)], largestTransient);
            return (index / perPass) * frames + static_cast<int64_t> (transient);
        };

        const auto share = AudioFile::isLoopOf (&sample, LoopSubType::Melody) ? melodyCutShare : otherCutShare;
        const auto fade = AudioFile::isLoopOf (&sample, LoopSubType::Drums) ? drumCutFade : otherCutFade;

        // Walking back from the end, earlier passes end before the section does, so this stops soon.
        for (auto index = lastPoint; index > 0; --index)
        {
            const auto a = static_cast<float> (pointAt (index - 1));
            const auto b = static_cast<float> (pointAt (index));

            // Take a sample of 1000 frames with transients at 0 and 500. For a section of 2850
            // frames the last interval runs from 2500 to 3000; its 0.6 point, 2800, fits, so the
            // cut is at 2850. A melody loop needs 2975, steps back one interval and is cut at
            // 2500.
            if (static_cast<int64_t> (a + (b - a) * share) <= sectionFrames)
                return { true, std::min (sectionFrames, pointAt (index)), fade };
        }

        return { true, sectionFrames, 0.0 };
    }

    static ScoreTime framesToTime (int64_t frames, int64_t framesPerBeat)
    {
        // Rounding down keeps the remainder at or above zero, so the fraction lies from 0 up to
        // but not including 1. With 22050 frames per beat, 55125 frames become 2 beats and a
        // fraction of 0.5.
        const auto whole = floorDivide (frames, framesPerBeat);
        auto time = ScoreTime::fromWholeBeats (toBeatCount (static_cast<double> (whole)));
        time.fraction = static_cast<double> (frames - whole * framesPerBeat) / static_cast<double> (framesPerBeat);
        return time;
    }

    static float drumGain (const AudioFile& sample, const ScorePart& part)
    {
        const auto* row = getPartDescriptor (part.timeMarker.type);

        if (row == nullptr || !AudioFile::isLoopOf (&sample, LoopSubType::Drums))
            return 0.0f;

        return static_cast<float> (row->drumGainRectifier);
    }

    double bpm;
    double beatSeconds;
    std::vector<ScoreEvent>& events;
};
} // namespace

void ScoreController::computeEvents()
{
    eventIndex = 0;

    if (score == nullptr)
        return;

    // Cleared before the tempo is checked, so an unusable tempo or length leaves an empty list
    // instead of events from an earlier run.
    score->events.clear();

    if (! hasUsableTempo() || ! std::isfinite (lengthSeconds))
        return;

    const auto songEnd = static_cast<double> (toBeatCount (std::round (lengthSeconds / (60.0 / bpm))));
    const auto& parts = score->parts;
    size_t mostEvents = 0;

    // An upper bound, as place may drop samples; the extra one per part is for its theme.
    // Reserving it spares reallocations while the events are appended.
    for (const auto& part : parts)
        mostEvents += part.loopList.files.size() + part.eventList.files.size() + 1;

    score->events.reserve (mostEvents);
    Placement placement (bpm, score->events);

    for (size_t i = 0; i < parts.size(); ++i)
    {
        const auto& part = parts[i];
        const auto isLast = i + 1 == parts.size();
        const auto start = part.timeMarker.scoreTime.inBeats();
        // A section ends where the next one starts, which relies on the parts being in ascending
        // order; the last one runs to the song's end. At 120 bpm, 180 seconds put that end at beat
        // 360.
        const auto next = isLast ? songEnd : parts[i + 1].timeMarker.scoreTime.inBeats();
        const Section section { part, isLast, start, next, static_cast<int64_t> (std::trunc (next - start)) };

        for (auto* loop : part.loopList.files)
            placement.place (loop, section);

        for (auto* event : part.eventList.files)
            placement.place (event, section);

        // pickTheme took the theme out of the working list, so it is not among the loops that fill
        // added and needs this placement of its own.
        if (part.timeMarker.usesTheme && part.theme != nullptr)
            placement.place (part.theme, section);
    }
}
