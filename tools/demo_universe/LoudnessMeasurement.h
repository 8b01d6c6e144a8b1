#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The loudness figures an analytics file carries, measured from audio. */
struct LoudnessMeasurement
{
    /** Integrated loudness (EBU R128) in LUFS. */
    double lufs = 0.0;
    /** RMS over every sample of every channel, in dBFS. */
    double rmsDb = 0.0;
    /** Largest sample magnitude, in dBFS. */
    double peakDb = 0.0;

    /** @throws std::runtime_error when the audio is too short or too quiet to measure */
    static LoudnessMeasurement measure (const juce::AudioBuffer<float>& audio, double sampleRate);
};
