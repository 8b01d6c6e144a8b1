/*
 * Rebuilds songs on one thread while another plays them in blocks. buildAudio makes the score song
 * and ends in loadSourceAudio; later edits go through updateParts, which matches parts to markers
 * in syncParts and then renders, and reshufflePart runs the same sync before composing one part
 * again. previewPackage fills the other slot. Code that changes a slot's song holds a ScopedEdit,
 * and processSlot checks the edit count before it touches the song. Play flag and position change
 * apart from that, by compare-and-swap on one word.
 */
#include "engine/AudioKernel.h"

#include "engine/AudioFormatManagerSingleton.h"
#include "engine/Package.h"
#include "engine/PackageLookup.h"
#include "engine/PartLufsAnalyzer.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"
#include "engine/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace
{
constexpr double previewBeats = 32.0;
constexpr double rateTolerance = 0.5;

/** The length in seconds of a readable audio file, or nothing. */
std::optional<double> readableLengthSeconds (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (AudioFormatManagerSingleton::getInstance().createReaderFor (file));

    if (reader == nullptr || ! (reader->sampleRate > 0.0))
        return std::nullopt;

    return static_cast<double> (reader->lengthInSamples) / reader->sampleRate;
}
} // namespace

//==============================================================================
namespace
{
struct PlayState
{
    int position;
    bool playing;

    static PlayState unpack (uint64_t word) noexcept
    {
        return { static_cast<int32_t> (static_cast<uint32_t> (word)), (word >> 32) != 0 };
    }

    uint64_t pack() const noexcept
    {
        // Going through uint32_t keeps the sign bits of a negative position out of the flag: -1
        // fills only the low 32 bits. Position 100 while playing packs to 0x100000064.
        return (static_cast<uint64_t> (playing) << 32) | static_cast<uint32_t> (position);
    }
};
} // namespace

// Retries until no other thread has written the word between read and swap. change may run several
// times, each on a freshly unpacked state, so it should only set fields of that state.
template <typename Change>
void AudioKernel::changePlayState (SlotState& slot, Change change) noexcept
{
    auto word = slot.playState.load();
    auto state = PlayState::unpack (word);
    change (state);

    while (! slot.playState.compare_exchange_weak (word, state.pack()))
    {
        state = PlayState::unpack (word);
        change (state);
    }
}

//==============================================================================
AudioKernel::ScopedEdit::ScopedEdit (SlotState& slotToEdit) noexcept : slot (slotToEdit)
{
    // The count goes up before inProcess is read, the mirror of processSlot, which raises
    // inProcess before it reads the count. With sequentially consistent atomics at least one side
    // sees the other; swapping either pair would let both proceed.
    slot.editors.fetch_add (1);

    while (slot.inProcess.load())
        std::this_thread::yield();
}

AudioKernel::ScopedEdit::~ScopedEdit()
{
    // Counting instead of setting a flag lets edits nest: reshufflePart still holds its own when
    // the one in updateParts ends.
    slot.editors.fetch_sub (1);
}

//==============================================================================
AudioKernel::AudioKernel() = default;

AudioKernel::~AudioKernel()
{
    for (auto& slot : slots)
    {
        ScopedEdit edit (slot);
        slot.song.reset();
    }
}

void AudioKernel::setPlaying (Slot slot, bool shouldPlay) noexcept
{
    changePlayState (getSlot (slot), [shouldPlay] (PlayState& state) { state.playing = shouldPlay; });
}

bool AudioKernel::isPlaying (Slot slot) const noexcept
{
    return PlayState::unpack (getSlot (slot).playState.load()).playing;
}

int AudioKernel::getPosition (Slot slot) const noexcept
{
    return PlayState::unpack (getSlot (slot).playState.load()).position;
}

void AudioKernel::setPosition (Slot slot, int position) noexcept
{
    changePlayState (getSlot (slot), [position] (PlayState& state) { state.position = position; });
}

Song* AudioKernel::getSong (Slot slot) const noexcept
{
    return getSlot (slot).song.get();
}

Song* AudioKernel::getComposedScoreSong() const noexcept
{
    auto* song = getSong (Slot::score);
    return song != nullptr && song->scoreController != nullptr ? song : nullptr;
}

void AudioKernel::didUpdateBuffers (unsigned long track, HistoryEvent event)
{
    if (delegate != nullptr)
        delegate->didUpdateBuffers (track, event);
}

//==============================================================================
void AudioKernel::buildAudio (PackageLookup& assets, std::vector<TimeMarker> markers, Score& score,
                              const TrackSettings& scoreSettings, const TrackSettings& sourceSettings,
                              double seconds, HistoryEvent event)
{
    auto& slot = getSlot (Slot::score);
    ScopedEdit edit (slot);

    // The song is built anew in the same object: its buffers are reused when the length holds.
    if (slot.song == nullptr)
        slot.song = std::make_unique<Song> (this);

    auto* package = assets.getCurrentPackage();
    slot.song->init (numChannels, sampleRate, package);
    slot.song->getTrack (0).settingsGain = &scoreSettings.gain;
    slot.song->getTrack (1).settingsGain = &sourceSettings.gain;

    if (package != nullptr)
    {
        package->loadAnalyticsForAllSamples();
        package->partLufsRankings = PartLufsAnalyzer::computeRankings (AudioFileList (package->samples));
    }

    slot.song->make (package, seconds, std::move (markers), &score, event, true);
    loadSourceAudio();
}

// Matches parts to markers by uniqueId, composes what is missing, drops what has no marker, then
// restores the order. The caller holds the edit and has checked that package is not null and the
// tempo is usable.
void AudioKernel::syncParts (Song& song, Package* package, std::vector<TimeMarker>& markers)
{
    auto& controller = *song.scoreController;
    song.legacy = Song::isLegacy (song.samples);

    // Must precede the matching below, since the allowedParts found in each marker after this call
    // are copied into the parts.
    for (auto& marker : markers)
        song.checkAllowedParts (package, &marker);

    controller.legacyMode = song.legacy;
    controller.setPartNamePools (*package);

    // New sections are composed from the package's own samples only, as they always were.
    const AudioFileList candidates (package->samples);
    controller.setLoopLufsRange (candidates);
    auto& parts = controller.score->parts;

    // Parts found by id through a table, so that a long section list costs linear time.
    std::unordered_map<int64_t, std::vector<size_t>> partsById;

    // Indices rather than pointers, because push_back below may move the parts in memory.
    for (size_t i = 0; i < parts.size(); ++i)
        partsById[parts[i].timeMarker.uniqueId].push_back (i);

    for (const auto& marker : markers)
    {
        auto& same = partsById[marker.uniqueId];

        for (const auto i : same)
        {
            auto& timeMarker = parts[i].timeMarker;
            timeMarker.type = marker.type;
            timeMarker.scoreTime = marker.scoreTime;
            timeMarker.usesTheme = marker.usesTheme;
            timeMarker.allowedParts = marker.allowedParts;
        }

        // Recording the new index makes a second marker with the same id refresh this part instead
        // of composing another.
        if (same.empty())
        {
            ScorePart part (marker);
            controller.makePart (&part, candidates, true, {});
            same.push_back (parts.size());
            parts.push_back (std::move (part));
        }
    }

    std::unordered_set<int64_t> kept;

    for (const auto& marker : markers)
        kept.insert (marker.uniqueId);

    parts.erase (std::remove_if (parts.begin(), parts.end(),
                                 [&] (const ScorePart& part) { return kept.count (part.timeMarker.uniqueId) == 0; }),
                 parts.end());

    std::stable_sort (parts.begin(), parts.end(), compareParts);

    // Runs after the sort, since the flag belongs to the final order: with three parts only index
    // 2 gets it, and a former last part loses it.
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].isLastPart = i + 1 == parts.size();
}

// Recomputes the events before the track is emptied and filled, so callers change the parts first.
// They also hold the edit.
void AudioKernel::renderScore (Song& song, HistoryEvent event)
{
    song.scoreController->computeEvents();
    song.getTrack (0).clear();
    song.fillBuffers (event);
}

void AudioKernel::updateParts (PackageLookup& assets, std::vector<TimeMarker> markers, bool render, HistoryEvent event)
{
    auto* song = getComposedScoreSong();

    if (song == nullptr)
        return;

    ScopedEdit edit (getSlot (Slot::score));
    auto* package = assets.getCurrentPackage();

    // Without a package or a usable tempo nothing is composed: the music stays silent.
    if (package != nullptr && song->scoreController->hasUsableTempo())
        syncParts (*song, package, markers);

    if (render)
        renderScore (*song, event);
}

void AudioKernel::reshufflePart (PackageLookup& assets, std::vector<TimeMarker> markers, int index, HistoryEvent event)
{
    auto* song = getComposedScoreSong();

    if (song == nullptr || index < 0 || static_cast<size_t> (index) >= markers.size())
        return;

    ScopedEdit edit (getSlot (Slot::score));
    const auto uniqueId = markers[static_cast<size_t> (index)].uniqueId;
    updateParts (assets, std::move (markers), false, HistoryEvent::None);

    // The section is found by its id: parts sorted by start need not follow the list's order.
    auto& parts = song->scoreController->score->parts;
    const auto part = std::find_if (parts.begin(), parts.end(),
                                    [&] (const ScorePart& p) { return p.timeMarker.uniqueId == uniqueId; });

    if (part == parts.end())
        return;

    // The current name goes in as the one to avoid, where syncParts passes none; the candidates
    // come from song.samples rather than package.samples.
    if (song->scoreController->hasUsableTempo())
        song->scoreController->makePart (&*part, AudioFileList (song->samples), true, part->currentPartName);

    renderScore (*song, event);
}

void AudioKernel::setScoreLength (double seconds)
{
    auto& slot = getSlot (Slot::score);
    ScopedEdit edit (slot);

    if (slot.song != nullptr)
        slot.song->setLength (seconds);
}

void AudioKernel::setSourceAudioFile (const juce::File& file)
{
    sourceAudioFile = file;
}

void AudioKernel::loadSourceAudio()
{
    auto& slot = getSlot (Slot::score);

    if (slot.song == nullptr || sourceAudioFile == juce::File() || ! sourceAudioFile.existsAsFile())
        return;

    {
        // This edit ends before the delegate is told, so a direct call does not silence the slot
        // during the report; within buildAudio the outer edit still does.
        ScopedEdit edit (slot);
        slot.song->loadAudioFile (sourceAudioFile);
    }

    didUpdateBuffers (1, HistoryEvent::None);
}

//==============================================================================
void AudioKernel::stopPreview() noexcept
{
    setPlaying (Slot::preview, false);
    previewedPackage = nullptr;
}

void AudioKernel::previewPackage (Package* package, const TimeMarker& previewMarker, Score& previewScore)
{
    setPlaying (Slot::score, false);

    // A preview that ran to its end has had its flag cleared by processSlot, so asking for the
    // same package then starts it again instead of toggling it off.
    if (package != nullptr && package == previewedPackage && isPlaying (Slot::preview))
    {
        stopPreview();
        return;
    }

    previewedPackage = package;
    previewScore.events.clear();
    setPlaying (Slot::preview, false);

    if (package == nullptr)
        return;

    auto& slot = getSlot (Slot::preview);
    ScopedEdit edit (slot);
    // The null delegate is what keeps preview renders from being reported.
    slot.song = std::make_unique<Song> (nullptr);
    slot.song->init (numChannels, sampleRate, package);
    setPosition (Slot::preview, 0);

    if (package->preview != nullptr && ! package->preview->path.empty())
    {
        const juce::File file (package->preview->path);

        if (const auto seconds = readableLengthSeconds (file))
        {
            // setLength makes fresh silent tracks, so the decoding has to follow it or its result
            // would be lost.
            slot.song->setLength (*seconds);
            slot.song->loadAudioFile (file);
        }
    }
    else
    {
        // Keeps the division below from meeting zero; the flag was cleared above, so the slot
        // stays stopped.
        if (package->tempo <= 0)
            return;

        package->loadAnalyticsForAllSamples();
        // At a tempo of 120 the length is 60 / 120 * 32 = 16 seconds.
        slot.song->make (package, 60.0 / package->tempo * previewBeats, { previewMarker }, &previewScore,
                         HistoryEvent::None, false);
    }

    setPlaying (Slot::preview, ! isPlaying (Slot::score));
}

//==============================================================================
std::optional<float> AudioKernel::prepareToPlay (size_t numChannelsToUse, double sampleRateToUse)
{
    const auto rateChanged = std::abs (sampleRateToUse - sampleRate) > rateTolerance;
    std::optional<float> playTime;

    // Uses the old rate, so it must run before sampleRate is overwritten: position 88200 at 44100
    // gives 2 seconds.
    if (rateChanged && getSong (Slot::score) != nullptr)
        playTime = static_cast<float> (getPosition (Slot::score)) / static_cast<float> (sampleRate);

    if (rateChanged && getSong (Slot::preview) != nullptr)
    {
        auto& slot = getSlot (Slot::preview);
        ScopedEdit edit (slot);
        stopPreview();
        slot.song.reset();
        setPosition (Slot::preview, 0);
    }

    numChannels = numChannelsToUse;
    sampleRate = sampleRateToUse;
    return playTime;
}

void AudioKernel::renderBlock (float* const* out, size_t numOutputChannels, size_t numSamples) noexcept
{
    // Both slots may leave the block untouched, so without this the device would play whatever the
    // buffer held.
    for (size_t c = 0; c < numOutputChannels; ++c)
        VectorOps::clear (out[c], numSamples);

    for (auto& slot : slots)
        processSlot (slot, out, numOutputChannels, numSamples);
}

void AudioKernel::processSlot (SlotState& slot, float* const* out, size_t numOutputChannels, size_t numSamples) noexcept
{
    // Raised before the edit count is read: an edit either sees it and waits, or is seen here.
    slot.inProcess.store (true);

    const auto word = slot.playState.load();
    const auto start = PlayState::unpack (word);

    // The count is tested before the pointer: slot.song may be in the middle of a replacement
    // while an edit runs, so it must not even be read then.
    if (start.playing && slot.editors.load() == 0 && slot.song != nullptr)
    {
        auto position = start.position;
        bool finished = false;
        slot.song->process (out, numOutputChannels, numSamples, 0, false, position, finished);

        // The advance, and the stop at the end, only over the state the block started from: a
        // seek or a play press made meanwhile wins. A stop alone still keeps the advance.
        auto now = word;

        // Say a playing block starts at 1000 and moves the position to 1512: with the word
        // unchanged, 1512 is committed. If a stop came in, the exchange fails, now holds 1000 with
        // the flag clear, and the second exchange stores 1512 stopped. After a seek to 0 the
        // positions differ and nothing is written.
        if (! slot.playState.compare_exchange_strong (now, PlayState { position, ! finished }.pack())
            && PlayState::unpack (now).position == start.position)
            slot.playState.compare_exchange_strong (now, PlayState { position, false }.pack());
    }

    // Comes last on every path, since a waiting ScopedEdit goes on to change or free the song as
    // soon as it reads false.
    slot.inProcess.store (false);
}
