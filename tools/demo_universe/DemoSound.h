#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

/**
    Simple synthesised material for the demo Sound Universe: tones, noise bursts and decaying
    clicks, with a click or a note start at every transient the catalogue declares.
*/
struct DemoSound
{
    enum class Kind
    {
        DrumsWithKick,
        Drums,
        BassLine,
        Chords,
        Melody,
        Theme,
        Crash,
        Riser,
        Fill,
        Phrase,
        SonicLogo,
        Preview
    };

    Kind kind = Kind::Melody;
    int numChannels = 2;
    int lengthInSamples = 0;
    double sampleRate = 44100.0;
    /** Declared transients, in sample frames. */
    std::vector<size_t> transients;
    /** Distinguishes sounds of one kind; also moves their pitches. */
    int variant = 0;
    uint32_t seed = 1;

    /** The fundamental in Hz of a tonal sound, or 0 for noise and drums. */
    double getFundamental() const noexcept;

    /** The sound at full scale; the caller sets its level. */
    juce::AudioBuffer<float> render() const;

private:
    /** The note of the kind and variant before the seed's detune. */
    double getNote() const noexcept;
};
