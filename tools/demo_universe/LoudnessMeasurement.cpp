/*
 * Takes peak and RMS from one pass over the samples and integrated loudness from libebur128.
 * measure() combines the three, and a meter failure leaves it as an exception, so a returned LUFS
 * figure is finite.
 */
#include "LoudnessMeasurement.h"

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
double integratedLufs (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto channels = static_cast<unsigned int> (audio.getNumChannels());
    const auto frames = static_cast<size_t> (audio.getNumSamples());
    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> state (
        ebur128_init (channels, static_cast<unsigned long> (sampleRate), EBUR128_MODE_I),
        [] (ebur128_state* s) { ebur128_destroy (&s); });

    if (state == nullptr)
        throw std::runtime_error ("cannot start the loudness meter");

    // libebur128 wants the channels of a frame side by side: in stereo, frame 3 of channel 1 goes
    // to index 3 * 2 + 1 = 7.
    std::vector<float> interleaved (frames * channels);

    for (size_t i = 0; i < frames; ++i)
        for (unsigned int c = 0; c < channels; ++c)
            interleaved[i * channels + c] = audio.getSample (static_cast<int> (c), static_cast<int> (i));

    double lufs = 0.0;

    // Silence gives minus infinity with a success code, hence the separate finite check.
    if (ebur128_add_frames_float (state.get(), interleaved.data(), frames) != EBUR128_SUCCESS
        || ebur128_loudness_global (state.get(), &lufs) != EBUR128_SUCCESS
        || ! std::isfinite (lufs))
        throw std::runtime_error ("cannot measure the loudness");

    return lufs;
}

double toDb (double gain)
{
    // A gain of 1.0 gives 0 dB, 0.5 about -6.02 dB.
    return 20.0 * std::log10 (gain);
}
} // namespace

LoudnessMeasurement LoudnessMeasurement::measure (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    double sumOfSquares = 0.0;
    float peak = 0.0f;

    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto x = audio.getSample (c, i);
            sumOfSquares += static_cast<double> (x) * x;
            peak = std::max (peak, std::abs (x));
        }
    }

    const auto count = static_cast<double> (audio.getNumChannels()) * audio.getNumSamples();
    // Braces evaluate left to right, so empty audio throws in integratedLufs() before the division
    // by a zero count.
    return { integratedLufs (audio, sampleRate), toDb (std::sqrt (sumOfSquares / count)), toDb (peak) };
}
