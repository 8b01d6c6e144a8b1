#pragma once

#include "engine/AudioFile.h"
#include "engine/PartLufsRanking.h"
#include "engine/ScoreController.h"
#include "engine/SongDelegate.h"
#include "engine/TimeMarker.h"
#include "engine/Track.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Package;
struct Score;
struct ScoreEvent;

/**
    One piece of music held in memory: track 0 receives the music composed from a package for a
    list of sections, track 1 a decoded audio file; process mixes them block by block.

    Calling order: construction, init, then make (composed music) or setLength and
    loadAudioFile (a file only). Everything but process runs on the message thread; process
    runs on the device thread or an export thread, never while the song is being changed
    (the AudioKernel keeps the device thread out) and never twice at once.

    A missing package or a tempo that is not positive composes and renders nothing: track 0
    stays silent at the song's length and the report still arrives.
*/
class Song
{
public:
    /** delegate may be null (nobody is told about renders). */
    explicit Song (SongDelegate* delegate);
    virtual ~Song();

    /** Takes the format and the package's candidate samples; package may be null. */
    void init (size_t numChannels, double sampleRate, Package* package);

    /** Sets the length (ceil (sampleRate * seconds)) and gives every track zeroed buffers. */
    void setLength (double seconds);

    /**
        Composes the sections into score (unless it already holds events, which are rendered
        as they are), renders track 0 and reports it with event. score must outlive the song.
    */
    void make (Package* package, double seconds, std::vector<TimeMarker> markers, Score* score,
               HistoryEvent event, bool shuffle);

    /** Fills marker->allowedParts from the song's samples and, in legacy mode, the package's lists. */
    void checkAllowedParts (Package* package, TimeMarker* marker) const;

    /** Renders every event of the score into track 0 (which the caller has cleared), normalises, fades, reports. */
    void fillBuffers (HistoryEvent event);

    /**
        Decodes file into track 1, resampled to the song's rate over exactly the song's length
        (a shorter file holds its last value). A file that cannot be read leaves track 1 silent.
    */
    void loadAudioFile (const juce::File& file);

    /**
        Writes one block: every output channel is cleared from startSample over numSamples,
        then the tracks are added at their gains. Any block size and channel count is accepted;
        channels the song does not have stay silent. Allocates nothing and takes no lock.

        Normal mode reads from position, advances it by numSamples and sets finished when it
        passed the length. firstTrackOnly renders track 0 at its own gain only, reading from
        startSample, and leaves position and finished alone.
    */
    void process (float* const* out, size_t numChannels, size_t numSamples, size_t startSample,
                  bool firstTrackOnly, int& position, bool& finished) const noexcept;

    /**
        Writes what the firstTrackOnly mode of process writes for the samples from fromSample on,
        at the start of out: each channel from out[c][0] over numSamples. For renders into a
        buffer of one block's size. Same threads as process.
    */
    void renderFirstTrack (float* const* out, size_t numChannels, size_t numSamples, size_t fromSample) const noexcept;

    /** The package's part-loudness ranking, loudest first; empty without a package. */
    const std::vector<PartLufsRanking>& getPartLufsRankings() const;

    /** True when no candidate loop is drums or a bass line. */
    static bool isLegacy (const std::vector<AudioFile*>& samples);

    //==============================================================================
    const Track& getTrack (size_t index) const { return *tracks[index]; }
    Track& getTrack (size_t index) { return *tracks[index]; }
    size_t getNumTracks() const noexcept { return tracks.size(); }
    size_t getLength() const noexcept { return length; }
    size_t getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Null until make. */
    std::unique_ptr<ScoreController> scoreController;
    /** Not owned; null when the song plays a file only or no package was chosen. */
    Package* package = nullptr;
    /** The candidate samples: the package's, its sound-logo event and its FX packs' samples. */
    std::vector<AudioFile*> samples;
    double bpm = 0.0;
    bool legacy = false;

private:
    /** A sample read at the song's rate and tempo, as far as the longest of its events plays it. */
    struct Stretch
    {
        const AudioFile* file = nullptr;
        float step = 1.0f;
        /** Frames of the whole sample at the song's rate and tempo. */
        size_t fullLength = 0;
        /** Frames computed: never more than the song's length. */
        size_t length = 0;
        std::vector<std::vector<float>> channels;
    };

    /** Where one event sounds, in frames of the song and of its stretched sample. */
    struct EventSpan
    {
        size_t stretch;
        size_t start, count, loopIn, loopEnd, fadeStart, fadeLength;
        float gainFactor;
        bool repeats;
    };

    void writeFirstTrack (float* const* out, size_t numChannels, size_t numSamples, size_t writeOffset, size_t readPosition) const noexcept;
    static void addTrack (const Track& track, float* const* out, size_t numChannels, size_t numSamples,
                          size_t writeOffset, int64_t readPosition, float gainFactor) noexcept;
    void setLengthInSamples (size_t newLength);
    void renderEvents (const std::vector<ScoreEvent>& events, size_t first);
    std::optional<size_t> findStretch (AudioFile& file);
    std::optional<EventSpan> planEvent (const ScoreEvent& event);
    void computeStretch (Stretch& stretch);
    void mixEvent (const EventSpan& span);
    const float* getFadeEnvelope (size_t fadeLength, size_t count);
    void normalise();
    void applyFinalFade();
    size_t toSamples (double beats) const noexcept;
    bool canRender() const noexcept;
    void report (unsigned long track, HistoryEvent event);

    SongDelegate* delegate = nullptr;
    size_t length = 0;
    size_t numChannels = 2;
    double sampleRate = 44100.0;
    std::vector<std::unique_ptr<Track>> tracks;

    // Kept between renders, so that a rebuild reuses their memory.
    std::vector<float> readPositions;
    std::vector<float> fadeEnvelope;
    size_t envelopeFadeLength = 0;
    size_t envelopeCount = 0;
    std::vector<Stretch> stretches;
    size_t stretchesInUse = 0;
    std::unordered_map<const AudioFile*, std::optional<size_t>> stretchOfFile;
    std::vector<EventSpan> spans;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Song)
};
