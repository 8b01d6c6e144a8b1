#pragma once

#include <nlohmann/json.hpp>

#include <atomic>

/**
    The settings of one playback track: its gain in dB, added to the track's own gain.

    The renderer keeps a pointer to gain and reads it on the audio device thread while the
    message thread changes it, so the gain is an atomic and a TrackSettings is only ever changed
    in place: copying one stores the other's value into this object's own atomic.
*/
struct TrackSettings
{
    /**
        The range of the volume control, and so of a gain a project file may ask for: values
        beyond are brought inside, so a file can never lift the music above full scale.
    */
    static constexpr float minimumGain = -60.0f;
    static constexpr float maximumGain = 0.0f;

    TrackSettings() = default;
    explicit TrackSettings (float gainInDecibels) noexcept : gain (gainInDecibels) {}

    /**
        Reads a settings object: its "gain" when that is a number, else 0 dB.
        @throws std::out_of_range for a gain that is not a finite number (a damaged file)
    */
    explicit TrackSettings (const nlohmann::json& settings);

    TrackSettings (const TrackSettings& other) noexcept : gain (other.gain.load()) {}
    TrackSettings& operator= (const TrackSettings& other) noexcept
    {
        gain.store (other.gain.load());
        return *this;
    }

    nlohmann::json serialize() const;

    /**
        A gain read from a file, brought inside [minimumGain, maximumGain].
        @throws std::out_of_range when it is not finite
    */
    static float boundedGain (double gainInDecibels);

    std::atomic<float> gain { 0.0f };
};
