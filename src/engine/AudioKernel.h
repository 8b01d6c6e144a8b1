#pragma once

#include "engine/AudioKernelDelegate.h"
#include "engine/Song.h"
#include "engine/SongDelegate.h"
#include "engine/TimeMarker.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class Package;
class PackageLookup;
struct Score;
struct TrackSettings;

/**
    Composes, recomposes and plays the music. Holds two slots, each with a song, a play flag
    and a play position: the score slot (track 0 the composed music, track 1 the video's own
    sound) and the preview slot (a Sound Universe's pre-listen).

    Threads: every operation runs on the message thread except renderBlock (the audio device
    thread). Each slot has an "in process" flag that renderBlock raises around its song and an
    edit count that every change of the slot's song raises: renderBlock skips a slot being
    edited, and an edit waits for a block already inside the song to end. So the device thread
    never touches a song being rebuilt or freed, never waits on the message thread and never
    allocates. Flags and the track volumes it reads are atomics; a slot's play flag and position
    share one atomic word, so a block's advance is committed only over the state it started
    from, and a seek or a play press made meanwhile always wins.

    The song a slot holds may be read on the message thread (waveforms, reports) between calls.
*/
class AudioKernel : public SongDelegate
{
public:
    enum class Slot
    {
        score = 0,
        preview = 1
    };

    AudioKernel();
    ~AudioKernel() override;

    void setDelegate (AudioKernelDelegate* delegateToUse) noexcept { delegate = delegateToUse; }

    //==============================================================================
    /**
        Builds the score song anew from the current package for the sections
        (or rendering score's stored events), then loads the current extracted sound file into
        track 1. Reports track 0 with event, then track 1 with HistoryEvent::None when the
        file was loaded. The tracks' volumes follow the two settings, which must outlive the song.
    */
    void buildAudio (PackageLookup& assets, std::vector<TimeMarker> markers, Score& score,
                     const TrackSettings& scoreSettings, const TrackSettings& sourceSettings,
                     double seconds, HistoryEvent event);

    /**
        Brings the score song's parts in line with the sections after an edit: parts keep their
        material by section id, new sections are composed, removed ones dropped. With render
        the music is rendered again and reported with event. Nothing without a composed score song.
    */
    void updateParts (PackageLookup& assets, std::vector<TimeMarker> markers, bool render, HistoryEvent event);

    /**
        Composes the part of the section markers[index] again (found by the section's id),
        avoiding its current part name where it can, renders and reports event once.
        Nothing when there is no composed score song or no such section.
    */
    void reshufflePart (PackageLookup& assets, std::vector<TimeMarker> markers, int index, HistoryEvent event);

    /** Gives the score song a new length in seconds (fresh silent tracks). */
    void setScoreLength (double seconds);

    /** The video's extracted sound that loadSourceAudio reads; a default File means none. */
    void setSourceAudioFile (const juce::File& file);

    /** Decodes the current extracted sound file into track 1 of the score song and reports track 1. */
    void loadSourceAudio();

    //==============================================================================
    /**
        Pre-listens to a package: stops the score, and toggles the preview off when this package
        is already playing; otherwise plays its pre-listen file, or composes 32 beats from
        previewMarker into previewScore when it has none. A package whose tempo is not positive
        and has no pre-listen file does not start. Preview renders are not reported.
    */
    void previewPackage (Package* package, const TimeMarker& previewMarker, Score& previewScore);

    /** Stops the pre-listen and forgets the previewed package. */
    void stopPreview() noexcept;

    Package* getPreviewedPackage() const noexcept { return previewedPackage; }

    //==============================================================================
    /**
        Takes the device's output channel count and rate. A rate change of more than 0.5 Hz
        drops the preview song and, when a score song exists, returns the play time in seconds
        that the caller restores (setPosition) after rebuilding the score song at the new rate.
    */
    std::optional<float> prepareToPlay (size_t numChannelsToUse, double sampleRateToUse);

    /**
        Audio device thread: clears the block, then lets the score and then the preview song
        write it when their play flag is set; a song that passed its end clears its flag.
    */
    void renderBlock (float* const* out, size_t numOutputChannels, size_t numSamples) noexcept;

    //==============================================================================
    void setPlaying (Slot slot, bool shouldPlay) noexcept;
    bool isPlaying (Slot slot) const noexcept;
    int getPosition (Slot slot) const noexcept;
    void setPosition (Slot slot, int position) noexcept;

    /** The slot's song, or null; message thread. */
    Song* getSong (Slot slot) const noexcept;

    size_t getNumChannels() const noexcept { return numChannels; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Forwards a score song's report to the delegate. */
    void didUpdateBuffers (unsigned long track, HistoryEvent event) override;

private:
    struct SlotState
    {
        std::unique_ptr<Song> song;
        /** The position in the low 32 bits, the play flag above them. */
        std::atomic<uint64_t> playState { 0 };
        std::atomic<bool> inProcess { false };
        std::atomic<int> editors { 0 };
    };

    /** Keeps the device thread out of a slot's song while it lives. */
    class ScopedEdit
    {
    public:
        explicit ScopedEdit (SlotState& slotToEdit) noexcept;
        ~ScopedEdit();

    private:
        SlotState& slot;
        JUCE_DECLARE_NON_COPYABLE (ScopedEdit)
    };

    /** Replaces the position or the flag of the slot's play state, keeping the other. */
    template <typename Change>
    static void changePlayState (SlotState& slot, Change change) noexcept;

    SlotState& getSlot (Slot slot) noexcept { return slots[static_cast<size_t> (slot)]; }
    const SlotState& getSlot (Slot slot) const noexcept { return slots[static_cast<size_t> (slot)]; }
    Song* getComposedScoreSong() const noexcept;
    void syncParts (Song& song, Package* package, std::vector<TimeMarker>& markers);
    void renderScore (Song& song, HistoryEvent event);
    void processSlot (SlotState& slot, float* const* out, size_t numOutputChannels, size_t numSamples) noexcept;

    AudioKernelDelegate* delegate = nullptr;
    size_t numChannels = 2;
    double sampleRate = 44100.0;
    SlotState slots[2];
    juce::File sourceAudioFile;
    Package* previewedPackage = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioKernel)
};
