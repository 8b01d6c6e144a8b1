/*
 * Decides which loops and events a section accepts. pushElement admits a sample to loopList or
 * eventList or refuses it; loops go through findLoopRejection, the one chain of tests that also
 * words the report reasons, and events through matchEventRules. The chain takes the list as a
 * parameter, so canReachMinLoopLufsTarget can run the same rules on a trial list without touching
 * the part. Theme, part name, targets and isLastPart steer the answers and must be set before
 * samples are pushed, because samples already admitted are not tested again.
 */
#include "engine/ScorePart.h"

#include "engine/AudioFile.h"
#include "engine/LoudnessMath.h"
#include "engine/ScorePositionRules.h"
#include "engine/UniformRandomIndex.h"
#include "tables/PartDescriptors.h"

#include <algorithm>

ScorePart::ScorePart (TimeMarker marker)
    : timeMarker (std::move (marker))
{
    lufsFallbackLoops.max_load_factor (1.0f);

    if (auto* row = getPartDescriptor (timeMarker.type))
    {
        // The row is shared by the parts of this type, so a redraw changes the table for later
        // readers too. The values are copied below, which keeps the next part's draw from altering
        // this one.
        row->loopCount.redraw();
        row->eventCount.redraw();
        maxLoopCount = row->loopCount.value;
        loopCount = row->loopCount.value;
        eventCount = row->eventCount.value;
    }
}

// Strictly less, as the standard sorts require: parts starting on the same beat compare false both
// ways.
bool compareParts (const ScorePart& a, const ScorePart& b) noexcept
{
    return a.timeMarker.scoreTime.inBeats() < b.timeMarker.scoreTime.inBeats();
}

//==============================================================================
namespace
{
// Within a list of loops, a drum loop is recognised by its subtype alone.
bool isDrumEntry (const AudioFile* file) noexcept
{
    return file != nullptr && file->loopSubType == LoopSubType::Drums;
}

// Compares pointers, so two sample objects with equal content count as different.
bool contains (const AudioFileList& list, const AudioFile* file)
{
    return std::find (list.files.begin(), list.files.end(), file) != list.files.end();
}

bool sharesAName (const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of (a.begin(), a.end(), [&b] (const std::string& name)
                        { return std::find (b.begin(), b.end(), name) != b.end(); });
}

int countDrums (const AudioFileList& list)
{
    return static_cast<int> (std::count_if (list.files.begin(), list.files.end(), isDrumEntry));
}

// Also true for an empty list (0 drums of 0 entries). isLoopsFull therefore tests for emptiness
// first, while findLoopRejection depends on it to keep a drum from being the first loop.
bool holdsOnlyDrums (const AudioFileList& list)
{
    return countDrums (list) == static_cast<int> (list.files.size());
}

// The theme counts as well as the list, so a part with a bass line as theme takes no bass line
// loop. Other subtypes may repeat.
bool duplicatesBassOrMelody (const AudioFile& file, const AudioFileList& list, const AudioFile* theme)
{
    if (file.loopSubType != LoopSubType::BassLine && file.loopSubType != LoopSubType::Melody)
        return false;

    const auto sameRole = [&file] (const AudioFile* other)
    { return other != nullptr && other->loopSubType == file.loopSubType; };

    return sameRole (theme) || std::any_of (list.files.begin(), list.files.end(), sameRole);
}

bool isClimax (const ScorePart& part) noexcept
{
    return part.timeMarker.type == ScorePartType::Climax;
}
} // namespace

const PartCompositionRules& ScorePart::getRules() const
{
    static const PartCompositionRules defaultRules;

    if (const auto* row = getPartDescriptor (timeMarker.type))
        return row->rules;

    return defaultRules;
}

std::vector<double> ScorePart::collectLoopLufsValues (const AudioFileList& list) const
{
    std::vector<double> values;

    for (const auto* file : list.files)
        if (file != nullptr && file->hasAnalytics)
            values.push_back (file->lufs);

    return values;
}

bool ScorePart::isLufsFallbackLoop (const AudioFile* file) const
{
    // The set is keyed by non-const pointers; the cast serves the lookup alone and the sample is
    // not changed.
    return file != nullptr && lufsFallbackLoops.count (const_cast<AudioFile*> (file)) > 0;
}

bool ScorePart::isAllowedForCurrentPartName (const AudioFile* file) const
{
    if (file == nullptr || file->parts.empty() || currentPartName.empty() || !AudioFile::isLoop (file) || file->loopSubType == LoopSubType::Drums)
        return true;

    return std::find (file->parts.begin(), file->parts.end(), currentPartName) != file->parts.end();
}

bool ScorePart::isDrumCompatibleWithDrumsIn (const AudioFile* file, const AudioFileList& list) const
{
    if (file == nullptr || file->loopSubType != LoopSubType::Drums)
        return true;

    // Names are compared pair by pair, so the drums need no name common to them all: with {A, B}
    // and {B, C} in the list, {A, C} is accepted because it shares A with the first and C with the
    // second.
    return std::all_of (list.files.begin(), list.files.end(), [file] (const AudioFile* drum)
                        { return ! isDrumEntry (drum) || drum->parts.empty() || file->parts.empty()
                                 || sharesAName (file->parts, drum->parts); });
}

bool ScorePart::isExcludedByTheme (const AudioFile* file) const
{
    if (file == nullptr)
        return false;

    return file == theme || file->isTheme || (AudioFile::isLoopOf (theme, LoopSubType::Melody) && file->loopSubType == LoopSubType::Melody);
}

bool ScorePart::isLoopsFull() const
{
    if (maxLoopCount <= 0)
        return true;

    // Must come before the count test: a part holding drums alone stays open even at maxLoopCount,
    // so that a non-drum loop can still join. With maxLoopCount 1 and one drum in the list, there
    // is still room.
    if (getRules().drumsNeedNonDrumLoop && ! loopList.files.empty() && holdsOnlyDrums (loopList))
        return false;

    const auto loops = static_cast<int64_t> (loopList.files.size());

    if (loops >= maxLoopCount)
        return true;

    if (useLufsTarget)
        return reachesLufsTarget (combineLufs (collectLoopLufsValues (loopList)), maxTargetLoopLufs);

    return loops >= loopCount;
}

std::string ScorePart::findLoopRejection (AudioFile* file, const AudioFileList& list,
                                          bool checkThemeAndAnalytics, bool checkLufs) const
{
    if (!AudioFile::isLoop (file))
        return "not a loop";

    if (checkThemeAndAnalytics && isExcludedByTheme (file))
        return "excluded from loop candidates";

    if (contains (list, file))
        return "already in loop list";

    // Such a loop has no loudness to weigh against the targets, and collectLoopLufsValues would
    // pass over it.
    if (checkThemeAndAnalytics && useLufsTarget && ! file->hasAnalytics)
        return "no analytics";

    if (duplicatesBassOrMelody (*file, list, theme))
        return "duplicate bassline or melody";

    if (! isAllowedForCurrentPartName (file))
        return "not in current part";

    const auto& rules = getRules();
    const auto isDrum = file->loopSubType == LoopSubType::Drums;

    if (isDrum && rules.drumsNeedNonDrumLoop && holdsOnlyDrums (list))
        return "drums require a non-drum loop";

    if (isDrum && rules.checkDrumPartNames && ! isDrumCompatibleWithDrumsIn (file, list))
        return "incompatible drum part names";

    // Another drum joins a non-empty list only while drums make up less than two thirds of it.
    // With 1 drum in 2 loops, 1.5 < 2 lets a second in; with 2 in 3, 3 >= 3 refuses; a lone drum
    // (1.5 >= 1) keeps out another.
    if (isDrum && ! list.files.empty() && countDrums (list) * 1.5 >= static_cast<double> (list.files.size()))
        return "too many drums";

    if (getPartDescriptor (timeMarker.type) != nullptr && ! isLoopSubTypeAllowed (file->loopSubType, rules))
        return "forbidden loop subtype for this part (" + LoopSubTypeToString (file->loopSubType) + ")";

    if (checkLufs && useLufsTarget && file->hasAnalytics)
    {
        if (exceedsLufsLimit (file->lufs, maxIndividualLoopLufs))
            return "too loud for individual cap";

        // Weighs the list as it would stand with this loop added, so a loop that is quiet enough
        // by itself can still be refused.
        if (exceedsLufsLimit (combineLufs (collectLoopLufsValues (list + file)), maxTargetLoopLufs))
            return "would exceed max target";
    }

    return {};
}

std::string ScorePart::getLoopRejectionReason (AudioFile* file) const
{
    return findLoopRejection (file, loopList, true, true);
}

bool ScorePart::matchLoopRules (AudioFile* file, const AudioFileList& list, bool checkLufs) const
{
    return findLoopRejection (file, list, false, checkLufs).empty();
}

bool ScorePart::matchEventRules (const AudioFile& file) const
{
    if (! isAllowedForCurrentPartName (&file))
        return false;

    const auto& positions = getScorePositionRules();
    const auto subType = file.eventSubType;
    const auto takesSignature = getRules().sonicSignatureEvents;

    // Signature events and signature parts accept only each other. Tested first, so in such a part
    // neither a start at beat 0 nor isLastPart matters.
    if (subType == EventSubType::SonicSignature || takesSignature)
    {
        if (subType != EventSubType::SonicSignature || ! takesSignature)
            return false;
    }
    else if (timeMarker.scoreTime.inBeats() == 0.0)
    {
        // Beat 0 is tested before isLastPart, so a part that is both first and last follows the
        // opening rules.
        if (! positions.openingEvents.contains (subType))
            return false;
    }
    else if (isLastPart && ! positions.closingEvents.contains (subType))
    {
        return false;
    }

    // One event per subtype: a signature part gets no second event, whatever eventCount says.
    return std::none_of (eventList.files.begin(), eventList.files.end(), [subType] (const AudioFile* event)
                         { return event != nullptr && event->eventSubType == subType; });
}

bool ScorePart::matchRules (AudioFile* file, bool checkLufs) const
{
    if (AudioFile::isLoop (file))
        return matchLoopRules (file, loopList, checkLufs);

    return matchEventRules (*file);
}

bool ScorePart::pushElement (AudioFile* file)
{
    const auto eventsFull = static_cast<int64_t> (eventList.files.size()) >= eventCount;

    if (isLoopsFull() && eventsFull)
        return false;

    if (AudioFile::isLoop (file))
    {
        // matchRules leaves out the theme and analytics tests, so they have to be made here.
        if (isExcludedByTheme (file) || (useLufsTarget && ! file->hasAnalytics) || isLoopsFull()
            || contains (loopList, file) || ! matchRules (file, true))
            return false;

        loopList.files.push_back (file);
        return true;
    }

    if (! matchRules (file, false))
        return false;

    if (! eventsFull)
        eventList.files.push_back (file);

    return true;
}

void ScorePart::tryAddDrumAfterChords (const AudioFileList& candidates, bool shuffle)
{
    const auto* row = getPartDescriptor (timeMarker.type);

    if (std::any_of (loopList.files.begin(), loopList.files.end(), isDrumEntry) || maxLoopCount < 1 || isLoopsFull()
        || (row != nullptr && row->rules.forbiddenLoopSubTypes.contains (LoopSubType::Drums)))
        return;

    std::vector<AudioFile*> eligible;

    for (auto* candidate : candidates.files)
        if (AudioFile::isLoopOf (candidate, LoopSubType::Drums) && !contains (loopList, candidate) && candidate != theme && !candidate->isTheme && matchRules (candidate, true))
            eligible.push_back (candidate);

    if (eligible.empty())
        return;

    // Stays the choice without shuffle outside "Climax": the first eligible loop in candidate
    // order.
    auto chosen = eligible.front();

    if (isClimax (*this))
    {
        std::stable_sort (eligible.begin(), eligible.end(), [] (const AudioFile* a, const AudioFile* b)
                          { return a->lufs > b->lufs; });
        // Rounds up: the draw is among the loudest 3 of 5 eligible loops, or 2 of 4, and a single
        // one is simply taken.
        const auto loudest = std::max<size_t> (1, (eligible.size() + 1) / 2);
        chosen = eligible[uniformRandomIndex (static_cast<uint32_t> (loudest))];
    }
    else if (shuffle)
    {
        chosen = eligible[uniformRandomIndex (static_cast<uint32_t> (eligible.size()))];
    }

    // The loop is tested again here and may still be refused; the part then stays as it was.
    pushElement (chosen);
}

bool ScorePart::canReachMinLoopLufsTarget (const AudioFileList& candidates) const
{
    // With no targets, or no room for a loop, there is no minimum to miss.
    if (! useLufsTarget || maxLoopCount < 1)
        return true;

    if (reachesLufsTarget (combineLufs (collectLoopLufsValues (loopList)), minTargetLoopLufs))
        return true;

    const auto hasRow = getPartDescriptor (timeMarker.type) != nullptr;
    std::vector<AudioFile*> pool;

    // Theme and analytics are tested here because matchLoopRules leaves them to its caller.
    for (auto* candidate : candidates.files)
        if (AudioFile::isLoop (candidate) && candidate->hasAnalytics && !isExcludedByTheme (candidate) && isAllowedForCurrentPartName (candidate) && !exceedsLufsLimit (candidate->lufs, maxIndividualLoopLufs) && (!hasRow || isLoopSubTypeAllowed (candidate->loopSubType, getRules())))
            pool.push_back (candidate);

    std::stable_sort (pool.begin(), pool.end(), [] (const AudioFile* a, const AudioFile* b) { return a->lufs > b->lufs; });

    // Starts empty rather than from loopList, so the result tells what the candidates could build
    // by themselves.
    AudioFileList trial;

    for (auto* loop : pool)
    {
        if (static_cast<int64_t> (trial.files.size()) >= maxLoopCount)
            break;

        // Each loop gets one try, against the trial as it stands: where drums need a non-drum
        // loop, a drum heading the pool is passed over and not revisited once another loop has
        // joined.
        if (matchLoopRules (loop, trial, true))
            trial.files.push_back (loop);
    }

    return reachesLufsTarget (combineLufs (collectLoopLufsValues (trial)), minTargetLoopLufs);
}
