/*
 * Composes music from a package's samples into track 0, resamples a plain audio file into track 1
 * and mixes both for playback. Composing goes from sections to score events through the
 * ScoreController; rendering then plans the events, stretches each sample once, adds the results
 * together, normalises and fades. Mixing only adds, so setLength must have zeroed the buffers
 * first. Length, format and bpm enter the conversions from beats to frames and have to be settled
 * before a render. Playback reads the finished buffers and changes only the caller's output,
 * position and finished flag.
 */
#include "engine/Song.h"

#include "engine/AudioFormatManagerSingleton.h"
#include "engine/FXPack.h"
#include "engine/Package.h"
#include "engine/Score.h"
#include "engine/VectorOps.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace
{
// In decibels, about 0.708 as a factor. It is applied when the track is mixed out, so the rendered
// buffer itself is not lowered by it.
constexpr float trackZeroGain = -3.0f;

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    // JUCE hands over ownership of the reader, or null when no registered format can open the
    // file, so callers test the result.
    auto* reader = AudioFormatManagerSingleton::getInstance().createReaderFor (file);
    return std::unique_ptr<juce::AudioFormatReader> (reader);
}

/** Reads the whole file into audio, sized from the reader itself; false when it cannot. */
bool readWholeFile (juce::AudioFormatReader& reader, BufferArray<float>& audio)
{
    const auto frames = reader.lengthInSamples;

    // The reader counts the frames of one read in an int, so a longer file is refused here instead
    // of being cut by the cast below.
    if (reader.numChannels == 0 || frames <= 0 || frames > std::numeric_limits<int>::max())
        return false;

    // The length goes in first, because resizeArray is told only the channel count.
    audio.length = static_cast<size_t> (frames);
    audio.resizeArray (reader.numChannels);
    return reader.read (audio.channels, static_cast<int> (reader.numChannels), 0, static_cast<int> (frames));
}

/**
    A stretch of a file's frames, read block by block as the reading position moves forward:
    a whole-song file is never held in memory at once.
*/
class ForwardFileWindow
{
public:
    explicit ForwardFileWindow (juce::AudioFormatReader& readerToUse)
        : last (readerToUse.lengthInSamples - 1), reader (readerToUse)
    {
        block.length = blockFrames;
        block.resizeArray (reader.numChannels);
    }

    // A new window has length 0 and so holds no frame, which makes the first lookup trigger a
    // read.
    bool holds (int64_t frame) const noexcept { return frame >= start && frame < start + length; }

    /** Reads the block that begins at frame; false when the file cannot be read there. */
    bool readFrom (int64_t frame)
    {
        start = frame;
        // The block shrinks at the end of the file: with last at 99999, a block from 65535 holds
        // 100000 - 65535 = 34465 frames.
        length = static_cast<int64_t> (std::min<int64_t> (blockFrames, last + 1 - frame));
        return reader.read (block.channels, static_cast<int> (reader.numChannels), start, static_cast<int> (length));
    }

    // Does no range check: frame must be one that holds accepts, and channel one that the reader
    // has.
    float at (size_t channel, int64_t frame) const noexcept { return block.channels[channel][frame - start]; }

    const int64_t last;

private:
    static constexpr size_t blockFrames = 1 << 16;

    juce::AudioFormatReader& reader;
    BufferArray<float> block;
    int64_t start = 0;
    int64_t length = 0;
};

/**
    Decodes a sample at its first render. A file that cannot be read is skipped for this
    render and tried again at the next one.
*/
bool decodeOnFirstUse (AudioFile& file)
{
    // The decoded audio stays in the AudioFile, so later renders and other events of the same
    // sample return here.
    if (file.isDecoded)
        return true;

    if (! file.hasAnalytics)
        file.loadAnalytics();

    auto reader = file.path.empty() ? nullptr : openReader (juce::File (file.path));
    BufferArray<float> audio;

    // A rate of zero is refused as well, because findStretch divides by it.
    if (reader == nullptr || reader->sampleRate <= 0.0 || ! readWholeFile (*reader, audio))
    {
        std::cerr << "Cannot decode sample \"" << file.name << "\"; it is left out of this render\n";
        return false;
    }

    // The file is filled in only after the whole read succeeded, with the flag last; a failed
    // attempt leaves its buffer, rate and flag as they were.
    file.buffer = std::move (audio);
    file.sampleRate = reader->sampleRate;
    file.lengthInSamples = file.buffer.length;
    file.isDecoded = true;
    return true;
}

void appendDistinct (std::vector<std::string>& names, const std::vector<std::string>& more)
{
    // Names keep the order of their first appearance. A name repeated within more is added once
    // too, since each search sees the names just appended.
    for (const auto& name : more)
        if (std::find (names.begin(), names.end(), name) == names.end())
            names.push_back (name);
}

// Works on its own copy, so the caller's list stays whole; the remaining names keep their order.
std::vector<std::string> without (std::vector<std::string> names, const std::vector<std::string>& removed)
{
    names.erase (std::remove_if (names.begin(), names.end(),
                                 [&] (const std::string& name)
                                 { return std::find (removed.begin(), removed.end(), name) != removed.end(); }),
                 names.end());
    return names;
}

/** (1 - i / fadeLength)^2 for i < count. */
void makeFadeEnvelope (std::vector<float>& envelope, size_t fadeLength, size_t count)
{
    // The vector only grows, so values past count may belong to an earlier fade and must not be
    // read.
    if (envelope.size() < count)
        envelope.resize (count);

    for (size_t i = 0; i < count; ++i)
    {
        // A fadeLength of 4 gives 1, 0.5625, 0.25, 0.0625: full level at first, one step short of
        // zero at the end. fadeLength must not be zero.
        const auto remaining = 1.0f - static_cast<float> (i) / static_cast<float> (fadeLength);
        envelope[i] = remaining * remaining;
    }
}
} // namespace

//==============================================================================
Song::Song (SongDelegate* delegateToUse) : delegate (delegateToUse)
{
    // Both tracks exist from construction on, because rendering and loading use indices 0 and 1
    // without a check.
    tracks.push_back (std::make_unique<Track>());
    tracks.push_back (std::make_unique<Track>());
    tracks[0]->gain = trackZeroGain;
}

Song::~Song() = default;

void Song::init (size_t numChannelsToUse, double sampleRateToUse, Package* packageToUse)
{
    numChannels = numChannelsToUse;
    sampleRate = sampleRateToUse;

    for (auto& track : tracks)
        track->setFormat (numChannels, sampleRate);

    package = packageToUse;
    // The list borrows its files as raw pointers; emptying it drops those of a previous package
    // even when the new one is null.
    samples.clear();

    if (package != nullptr)
    {
        samples = package->samples;

        // A logo without a name counts as absent. Its type is written into the package's own
        // object, so other users of that package see the change too.
        if (package->sonicLogo != nullptr && ! package->sonicLogo->name.empty())
        {
            package->sonicLogo->type = SampleType::Event;
            package->sonicLogo->eventSubType = EventSubType::SonicSignature;
            samples.push_back (package->sonicLogo.get());
        }

        for (const auto* pack : package->fxPacks)
            if (pack != nullptr)
                samples.insert (samples.end(), pack->samples.begin(), pack->samples.end());
    }

    // Decided over the complete list, so a drum or bass loop from an FX pack counts as well.
    legacy = isLegacy (samples);
}

bool Song::isLegacy (const std::vector<AudioFile*>& candidates)
{
    // One drum or bass loop is enough for false. An empty list gives true, so a song without a
    // package is in legacy mode.
    return std::none_of (candidates.begin(), candidates.end(), [] (const AudioFile* file)
        { return AudioFile::isLoop (file) && (file->loopSubType == LoopSubType::Drums || file->loopSubType == LoopSubType::BassLine); });
}

void Song::setLengthInSamples (size_t newLength)
{
    length = newLength;

    // normalise and the mix use the song's length as the bound of the track arrays, so the song
    // and its tracks must change length together.
    for (auto& track : tracks)
        track->setLength (length);
}

void Song::setLength (double seconds)
{
    // Rounds up so that a started frame counts: 1.00001 s at 44100 Hz is 44100.441, hence 44101
    // frames. NaN, infinite and negative lengths become 0.
    const auto frames = std::ceil (sampleRate * seconds);
    setLengthInSamples (std::isfinite (frames) && frames > 0.0 ? static_cast<size_t> (frames) : 0);

    if (scoreController != nullptr)
        scoreController->lengthSeconds = seconds;
}

//==============================================================================
void Song::make (Package* packageToUse, double seconds, std::vector<TimeMarker> markers, Score* score,
                 HistoryEvent event, bool shuffle)
{
    // Written as a negation so that NaN fails too. Dropping the controller makes canRender false,
    // and the score is left untouched.
    if (! (std::isfinite (seconds) && seconds > 0.0))
    {
        scoreController.reset();
        setLengthInSamples (0);
        report (0, event);
        return;
    }

    // Must come before fillBuffers: it zeroes the buffers that the events are added to.
    setLength (seconds);
    package = packageToUse;
    // The tempo comes from the package given here, while samples stays as init gathered it;
    // changing to another package's samples takes a new init.
    bpm = package != nullptr ? package->tempo : 0.0;
    legacy = isLegacy (samples);

    scoreController = std::make_unique<ScoreController>();
    scoreController->bpm = bpm;
    scoreController->lengthSeconds = seconds;
    scoreController->score = score;
    scoreController->legacyMode = legacy;

    if (package != nullptr)
        scoreController->setPartNamePools (*package);

    // legacy has to be settled by now, since it decides which lists apply. The markers are this
    // call's own copy, so the caller's are not changed.
    for (auto& marker : markers)
        checkAllowedParts (package, &marker);

    const AudioFileList candidates (samples);
    scoreController->setLoopLufsRange (candidates);

    // A score that already has events skips composing and keeps its parts. Without a usable tempo
    // nothing is composed and the old parts remain.
    if (score->events.empty() && package != nullptr && scoreController->hasUsableTempo())
    {
        score->parts.clear();
        score->parts.reserve (markers.size());

        for (const auto& marker : markers)
            score->parts.emplace_back (marker);

        // Runs only after all parts are in place, so the vector no longer grows and the addresses
        // handed to makePart stay valid during the loop.
        for (auto& part : score->parts)
            scoreController->makePart (&part, candidates, shuffle, {});

        // Comes after the loop because the events are computed from the finished parts.
        scoreController->computeEvents();
    }

    fillBuffers (event);
}

void Song::checkAllowedParts (Package* packageToUse, TimeMarker* marker) const
{
    std::vector<std::string> all;

    for (const auto* file : samples)
        if (file != nullptr)
            appendDistinct (all, file->parts);

    // The union of all samples' part names is the default; the legacy cases below narrow it.
    marker->allowedParts = all;

    if (! legacy || packageToUse == nullptr)
        return;

    const auto& intro = packageToUse->introParts;
    const auto& climax = packageToUse->climaxParts;
    const auto type = marker->type;

    // A Start or BuildDown section whose intro list is empty falls through to the last branch,
    // like any ordinary section.
    if ((type == ScorePartType::Start || type == ScorePartType::BuildDown) && ! intro.empty())
        marker->allowedParts = intro;
    else if (type == ScorePartType::Climax && ! climax.empty())
        marker->allowedParts = climax;
    else if (all.size() >= 4 && ! climax.empty())
    {
        // With parts A, B, C, D, climax D and intro A, an ordinary section gets B and C. If
        // nothing is left it gets the full list, so it is not starved of loops.
        auto rest = without (without (all, climax), intro);
        marker->allowedParts = rest.empty() ? all : rest;
    }
}

//==============================================================================
bool Song::canRender() const noexcept
{
    // The tempo test protects toSamples, which divides by bpm, and the length test rules out a
    // song without frames.
    return scoreController != nullptr && scoreController->score != nullptr && scoreController->hasUsableTempo()
           && length > 0;
}

size_t Song::toSamples (double beats) const noexcept
{
    // At 120 bpm and 44100 Hz, 4 beats last 2 s and give 88200 frames; a fraction of a frame is
    // dropped.
    const auto frames = std::floor (beats * 60.0 / bpm * sampleRate);

    // The negated test also catches NaN, which must not reach the integer cast.
    if (! (frames > 0.0))
        return 0;

    // The cap keeps huge or infinite values castable and leaves room for adding two results
    // without overflow.
    return static_cast<size_t> (std::min (frames, static_cast<double> (std::numeric_limits<int32_t>::max())));
}

void Song::fillBuffers (HistoryEvent event)
{
    if (canRender())
    {
        const auto& events = scoreController->score->events;
        auto& index = scoreController->eventIndex;

        // Events before the index are not mixed again. Moving the index to the end afterwards
        // means a further call mixes only events appended since.
        if (index >= 0 && static_cast<size_t> (index) < events.size())
        {
            renderEvents (events, static_cast<size_t> (index));
            index = static_cast<int32_t> (events.size());
        }

        // The level is set before the fade, so the fade does not influence the measured peak; its
        // factors of at most 1 cannot push the result past full scale.
        normalise();
        applyFinalFade();
    }

    report (0, event);
}

// Every sample is decoded and stretched once per render, however many events play it; the
// events are then mixed in their order, so the sums are those of one event after the other.
void Song::renderEvents (const std::vector<ScoreEvent>& events, size_t first)
{
    // Only the count is reset: the entries keep their channel memory, and findStretch rewrites an
    // entry before it is used again.
    stretchesInUse = 0;
    stretchOfFile.clear();
    spans.clear();

    // All events are planned before anything is computed, because each one may raise the number of
    // frames its stretch needs. Events that would not sound give no span.
    for (auto i = first; i < events.size(); ++i)
        if (const auto span = planEvent (events[i]))
            spans.push_back (*span);

    for (size_t i = 0; i < stretchesInUse; ++i)
        computeStretch (stretches[i]);

    for (const auto& span : spans)
        mixEvent (span);
}

/** The stretch of a decodable sample, made on its first event of the render. */
std::optional<size_t> Song::findStretch (AudioFile& file)
{
    const auto known = stretchOfFile.find (&file);

    if (known != stretchOfFile.end())
        return known->second;

    // The empty entry is stored before decoding, so a sample that fails is not tried again for the
    // other events of this render. renderEvents clears the map, which allows a new attempt next
    // time.
    auto& entry = stretchOfFile[&file];

    if (! decodeOnFirstUse (file))
        return entry;

    const auto& audio = file.buffer;

    if (audio.numChannels == 0 || audio.length == 0 || ! (file.sampleRate > 0.0))
        return entry;

    if (stretchesInUse == stretches.size())
        stretches.emplace_back();

    auto& stretch = stretches[stretchesInUse];
    // A sample at 100 bpm in a song at 120 gives 1.2: it is read 1.2 times as fast, and 100000
    // frames at equal rates shrink to 83333. A sample without a tempo gets 1 and keeps its speed.
    const auto ratio = bpm / (file.tempo > 0.0 ? file.tempo : bpm);
    stretch.file = &file;
    stretch.fullLength = static_cast<size_t> (std::floor (static_cast<double> (audio.length) * sampleRate / file.sampleRate / ratio));
    stretch.step = static_cast<float> (ratio) * static_cast<float> (file.sampleRate / sampleRate);
    // Starts at zero and is raised by planEvent, so a length from an earlier render does not
    // linger.
    stretch.length = 0;
    // Spans refer to stretches by index, since the vector may move its elements when it grows.
    entry = stretchesInUse++;
    return entry;
}

std::optional<Song::EventSpan> Song::planEvent (const ScoreEvent& event)
{
    auto* file = event.audioFile;
    const auto stretchIndex = file != nullptr ? findStretch (*file) : std::nullopt;

    if (! stretchIndex)
        return std::nullopt;

    auto& stretch = stretches[*stretchIndex];
    const auto eventLength = toSamples (event.length.inBeats());
    const auto fadeLength = toSamples (event.fadeOutTime.inBeats());
    const auto start = toSamples (event.start.inBeats());
    auto loopEnd = toSamples (file->loopOut.inBeats());

    // Loop points past the stretched sample, or a loop-in not before the loop-out, must not
    // read beyond the audio or repeat nothing forever.
    if (loopEnd == 0 || loopEnd > stretch.fullLength)
        loopEnd = stretch.fullLength;

    // The limit keeps loop-in from passing the loop end, so the subtraction in mixEvent cannot
    // wrap below zero.
    const auto loopIn = std::min (toSamples (file->loopIn.inBeats()), loopEnd);
    const auto end = std::min (length, toSamples (event.start.inBeats() + event.length.inBeats()));
    // Cuts an event at the song's end: in a song of 100000 frames, 20000 frames starting at 90000
    // leave a count of 10000. A start at or past the end leaves 0.
    const auto count = start + eventLength > end ? (end > start ? end - start : 0) : eventLength;

    if (count == 0)
        return std::nullopt;

    // Only the part of the stretched sample that an event plays is computed.
    stretch.length = std::max (stretch.length, std::min (loopEnd, count));

    const auto fading = eventLength > 0 && fadeLength > 0;
    // An event of 1000 frames with a fade of 200 starts fading at 800. A fade longer than the
    // event starts at 0 and is cut off before it gets quiet. Without a fade the start equals the
    // event length, a point that count never passes.
    const auto fadeStart = fading && eventLength > fadeLength ? eventLength - fadeLength : (fading ? 0 : eventLength);
    // The two decibel values add before the conversion: -4 and -2 give -6, a factor of about
    // 0.501.
    const auto gainFactor = std::pow (10.0f, (file->gain + event.gainRectifier) / 20.0f);

    return EventSpan{ *stretchIndex, start, count, loopIn, loopEnd, fadeStart, fadeLength, gainFactor, AudioFile::isLoop (file) };
}

void Song::computeStretch (Stretch& stretch)
{
    const auto& audio = stretch.file->buffer;

    // One scratch array serves all stretches in turn; it is refilled for each, as every sample has
    // its own step.
    if (readPositions.size() < stretch.length)
        readPositions.resize (stretch.length);

    VectorOps::ramp (readPositions.data(), stretch.step, stretch.length);
    stretch.channels.resize (numChannels);

    for (size_t c = 0; c < numChannels; ++c)
    {
        auto& stretched = stretch.channels[c];

        // A longer array from an earlier render keeps old values at its tail. They are not read,
        // because mixEvent stays within the planned stretch length.
        if (stretched.size() < stretch.length)
            stretched.resize (stretch.length);

        // A sample with fewer channels feeds the song's extra channels from its last one.
        const auto* source = audio.channels[std::min (c, audio.numChannels - 1)];
        VectorOps::lookupClamped (stretched.data(), source, audio.length, readPositions.data(), stretch.length);
    }
}

void Song::mixEvent (const EventSpan& span)
{
    const auto& stretch = stretches[span.stretch];
    const auto& track = *tracks[0];

    // The envelope covers the part of the fade that falls inside the song, never more.
    const auto* envelope = span.count > span.fadeStart ? getFadeEnvelope (span.fadeLength, span.count - span.fadeStart) : nullptr;

    const auto mixChunk = [&] (size_t from, size_t position, size_t chunk)
    {
        // Splits the chunk where the fade begins: with fadeStart 800, a chunk of 400 at position
        // 500 has 300 plain frames and 100 faded ones. When envelope is null, the whole chunk is
        // plain.
        const auto plain = position < span.fadeStart ? std::min (chunk, span.fadeStart - position) : 0;

        for (size_t c = 0; c < numChannels; ++c)
        {
            auto* dest = track.getChannels()[c] + span.start + position;
            const auto* source = stretch.channels[c].data() + from;
            VectorOps::addScaled (dest, source, span.gainFactor, plain);

            if (chunk > plain)
                VectorOps::addScaledProduct (dest + plain, source + plain, span.gainFactor,
                                             envelope + (position + plain - span.fadeStart), chunk - plain);
        }
    };

    // A loop plays to its loop end, then repeats loop-in to loop-out; a one-shot plays once.
    for (size_t position = 0, pass = 0; position < span.count; ++pass)
    {
        // With loopIn 100, loopEnd 500 and a count of 1000, the passes take frames 0 to 500, 100
        // to 500 and 100 to 200.
        const auto from = pass == 0 ? 0 : span.loopIn;
        const auto chunk = std::min (span.loopEnd - from, span.count - position);

        // An empty chunk, as when loop-in equals the loop end, would not advance position, so the
        // loop has to stop here.
        if (chunk == 0 || (pass > 0 && ! span.repeats))
            break;

        mixChunk (from, position, chunk);
        position += chunk;
    }
}

/** (1 - i / fadeLength)^2 for i < count, kept while the next event fades alike. */
const float* Song::getFadeEnvelope (size_t fadeLength, size_t count)
{
    // A shorter request with the same fadeLength reuses the front of the array, because a value
    // depends on its index and fadeLength but not on count.
    if (fadeLength != envelopeFadeLength || count > envelopeCount)
    {
        makeFadeEnvelope (fadeEnvelope, fadeLength, count);
        envelopeFadeLength = fadeLength;
        envelopeCount = count;
    }

    // The pointer holds only until the next call, which may overwrite or reallocate the array.
    return fadeEnvelope.data();
}

void Song::normalise()
{
    auto& track = *tracks[0];
    float peak = 0.0f;

    // By magnitude, so that a mix whose negative excursion is the larger never passes -1.
    for (size_t c = 0; c < numChannels; ++c)
        peak = std::max (peak, VectorOps::peakMagnitude (track.getChannels()[c], length));

    // A peak of 1.6 gives 0.625, and a peak of 0.25 gives 4, so quiet mixes are raised as well.
    // Silence keeps factor 1 and avoids a division by zero.
    const auto factor = peak > 0.0f ? 1.0f / peak : 1.0f;
    std::cout << factor << std::endl;

    for (size_t c = 0; c < numChannels; ++c)
        VectorOps::scale (track.getChannels()[c], factor, length);
}

void Song::applyFinalFade()
{
    // Two beats are 44100 frames at 120 bpm and 44100 Hz; a shorter song fades over its whole
    // length.
    const auto fadeLength = std::min (length, toSamples (2.0));

    if (fadeLength == 0)
        return;

    const auto* envelope = getFadeEnvelope (fadeLength, fadeLength);
    auto& track = *tracks[0];

    for (size_t c = 0; c < numChannels; ++c)
        VectorOps::multiply (track.getChannels()[c] + length - fadeLength, envelope, fadeLength);
}

void Song::report (unsigned long track, HistoryEvent event)
{
    if (delegate != nullptr)
        delegate->didUpdateBuffers (track, event);
}

//==============================================================================
void Song::loadAudioFile (const juce::File& file)
{
    auto& track = *tracks[1];
    const auto frames = track.getLength();

    // Without an earlier setLength there are no frames to fill, and the file is not opened.
    if (frames == 0)
        return;

    auto reader = openReader (file);

    if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples <= 0)
    {
        track.clear();
        return;
    }

    // Positions in double precision: single precision loses whole samples past 2^24.
    const auto step = static_cast<double> (static_cast<float> (reader->sampleRate)) / sampleRate;
    // A mono file fills only the first channel and the rest are silenced below, unlike in
    // computeStretch, where the last channel is repeated.
    const auto channels = std::min (static_cast<size_t> (reader->numChannels), track.getNumChannels());
    ForwardFileWindow window (*reader);

    for (size_t i = 0; i < frames; ++i)
    {
        // At 48000 Hz into 44100 Hz, song frame 44100 reads file position 48000. Past the end the
        // position rests on the last frame.
        const auto position = std::min (static_cast<double> (i) * step, static_cast<double> (window.last));
        const auto index = static_cast<int64_t> (position);
        const auto next = std::min (index + 1, window.last);
        const auto fraction = static_cast<float> (position - static_cast<double> (index));

        // Testing next is enough: the position never moves back, so index cannot lie before the
        // window. A new block begins at index and therefore covers both; a block of frames 0 to
        // 65535 is replaced by one from 65535 when frame 65536 is needed.
        if (! window.holds (next) && ! window.readFrom (index))
        {
            // A failure halfway clears what was already written, so no partly loaded file remains.
            track.clear();
            return;
        }

        for (size_t c = 0; c < channels; ++c)
        {
            // Linear interpolation: position 2.25 takes frame 2 plus a quarter of the step to
            // frame 3.
            const auto a = window.at (c, index);
            track.getChannels()[c][i] = a + fraction * (window.at (c, next) - a);
        }
    }

    // These channels may still hold an earlier file's audio.
    for (size_t c = channels; c < track.getNumChannels(); ++c)
        VectorOps::clear (track.getChannels()[c], frames);
}

//==============================================================================
void Song::process (float* const* out, size_t numOutputChannels, size_t numSamples, size_t startSample,
                    bool firstTrackOnly, int& position, bool& finished) const noexcept
{
    if (firstTrackOnly)
    {
        // startSample is both the write offset and the read position here, so out is laid out on
        // the song's own time line.
        writeFirstTrack (out, numOutputChannels, numSamples, startSample, startSample);
        return;
    }

    for (size_t c = 0; c < numOutputChannels; ++c)
        VectorOps::clear (out[c] + startSample, numSamples);

    // The gain is fetched once per block, so a change of the settings gain takes effect at the
    // next block.
    for (const auto& track : tracks)
        addTrack (*track, out, numOutputChannels, numSamples, startSample, position, track->getGainFactor (true));

    // Added in 64 bits and capped, because a position close to the int limit would otherwise
    // overflow.
    const auto next = static_cast<int64_t> (position) + static_cast<int64_t> (numSamples);
    position = static_cast<int> (std::min<int64_t> (next, std::numeric_limits<int>::max()));
    // Reaching the length exactly is not yet the end: with 1000 frames and blocks of 500, the
    // second block ends at 1000 and the third, silent one sets finished.
    finished = position > static_cast<int32_t> (length);
}

void Song::renderFirstTrack (float* const* out, size_t numOutputChannels, size_t numSamples, size_t fromSample) const noexcept
{
    writeFirstTrack (out, numOutputChannels, numSamples, 0, fromSample);
}

void Song::writeFirstTrack (float* const* out, size_t numOutputChannels, size_t numSamples, size_t writeOffset, size_t readPosition) const noexcept
{
    for (size_t c = 0; c < numOutputChannels; ++c)
        VectorOps::clear (out[c] + writeOffset, numSamples);

    addTrack (*tracks[0], out, numOutputChannels, numSamples, writeOffset, static_cast<int64_t> (readPosition), tracks[0]->getGainFactor (false));
}

void Song::addTrack (const Track& track, float* const* out, size_t numOutputChannels, size_t numSamples,
                     size_t writeOffset, int64_t readPosition, float gainFactor) noexcept
{
    const auto trackLength = static_cast<int64_t> (track.getLength());
    // first and last bound the part of the block that overlaps the track. Position -100 leaves 100
    // silent frames before the track's first; in a track of 1000 frames, a block of 512 at 800
    // gets 200 frames.
    const auto first = std::max<int64_t> (0, -readPosition);
    const auto last = std::min<int64_t> (static_cast<int64_t> (numSamples), trackLength - readPosition);

    if (gainFactor == 0.0f || last <= first)
        return;

    const auto channels = std::min (numOutputChannels, track.getNumChannels());

    // Adds to what is already in out, so callers clear the block beforehand.
    for (size_t c = 0; c < channels; ++c)
        VectorOps::addScaled (out[c] + writeOffset + first, track.getChannels()[c] + readPosition + first,
                              gainFactor, static_cast<size_t> (last - first));
}

const std::vector<PartLufsRanking>& Song::getPartLufsRankings() const
{
    // A static empty list gives the returned reference something lasting to refer to when there is
    // no package.
    static const std::vector<PartLufsRanking> none;
    return package != nullptr ? package->partLufsRankings : none;
}
