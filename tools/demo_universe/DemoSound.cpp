/*
 * Synthesises a sound from its kind, variant, seed and list of transients. render() places clicks,
 * thumps or tones at the transients in one mono buffer, with pitches derived from a small scale,
 * and then copies that buffer to each channel at a slightly different level. Sounds are added to
 * what the buffer already holds, so they may overlap. The noise generator is shared by all calls
 * on a buffer, so changing the order of the noisy ones changes the samples.
 */
#include "DemoSound.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double scale[] = { 220.0, 261.63, 293.66, 329.63, 392.0, 440.0, 523.25 };

// A tiny deterministic noise source: the same seed gives the same bytes on every machine.
class Noise
{
public:
    explicit Noise (uint32_t seed) : state (seed * 2654435761u + 1u) {}

    float next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values
        // from -1 to just below 1.
        return static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state;
};

// A buffer that starts silent and that each method adds to. Sounds running past the end are cut
// off there, and one starting beyond it adds nothing.
class Mono
{
public:
    Mono (int length, double rate, uint32_t seed) : samples (static_cast<size_t> (length)), sampleRate (rate), noise (seed) {}

    void click (size_t at, double decaySeconds, float amplitude)
    {
        const auto decay = decaySeconds * sampleRate;
        // Stops after six decay times, when the level is down to about 0.25 %. At 48000 Hz a decay
        // of 0.01 s is 480 samples, so the click lasts 2880.
        for (size_t i = at; i < samples.size() && i - at < static_cast<size_t> (6.0 * decay); ++i)
            samples[i] += amplitude * noise.next() * static_cast<float> (std::exp (-static_cast<double> (i - at) / decay));
    }

    void thump (size_t at, float amplitude)
    {
        const auto length = static_cast<size_t> (0.25 * sampleRate);
        double phase = 0.0;
        for (size_t i = at; i < samples.size() && i - at < length; ++i)
        {
            const auto t = static_cast<double> (i - at) / sampleRate;
            // The pitch falls from 140 Hz towards 50 Hz. Because it changes from sample to sample,
            // the phase is summed up; computing it from t times the current frequency would bend
            // the pitch wrongly.
            phase += twoPi * (50.0 + 90.0 * std::exp (-t * 30.0)) / sampleRate;
            samples[i] += amplitude * static_cast<float> (std::sin (phase) * std::exp (-t * 12.0));
        }
    }

    void tone (size_t at, size_t length, double frequency, float amplitude, double decayPerSecond = 0.0)
    {
        const auto ramp = 0.005 * sampleRate;
        for (size_t i = at; i < samples.size() && i - at < length; ++i)
        {
            const auto n = static_cast<double> (i - at);
            // Fades in and out over 5 ms, so that the tone does not start or stop with a jump. A
            // tone shorter than both fades together stays below full level: at 48000 Hz, 240
            // samples peak at 0.5.
            const auto edge = std::min ({ 1.0, n / ramp, static_cast<double> (length - (i - at)) / ramp });
            const auto envelope = edge * std::exp (-decayPerSecond * n / sampleRate);
            samples[i] += amplitude * static_cast<float> (envelope * std::sin (twoPi * frequency * n / sampleRate));
        }
    }

    void sweep (double fromHz, double toHz, float noiseAmount)
    {
        double phase = 0.0;
        const auto count = static_cast<double> (samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
        {
            const auto position = static_cast<double> (i) / count;
            // Squaring the position keeps the pitch low for longer: from 200 to 2000 Hz, the
            // halfway point is at 650 Hz. The level rises linearly from silence.
            phase += twoPi * (fromHz + (toHz - fromHz) * position * position) / sampleRate;
            samples[i] += static_cast<float> (position) * (0.6f * static_cast<float> (std::sin (phase)) + noiseAmount * noise.next());
        }
    }

    std::vector<float> samples;
    double sampleRate;
    Noise noise;
};

double noteOf (int index)
{
    const auto count = static_cast<int> (std::size (scale));
    // Rounds down for negative indices too, so that the remainder stays inside the scale. Index 7
    // is octave 1, entry 0, or 440 Hz; index -1 is octave -1, entry 6, or about 261.6 Hz.
    const auto octave = index >= 0 ? index / count : -((-index + count - 1) / count);
    return scale[index - octave * count] * std::pow (2.0, octave);
}

// The distance to the next transient, or to the end for the last one: with 0, 1000, 3000 and an
// end of 4000, index 1 gives 2000 and index 2 gives 1000. Transients must ascend and not pass the
// end, as the subtraction is unsigned.
size_t spanOf (const std::vector<size_t>& transients, size_t index, size_t end)
{
    return (index + 1 < transients.size() ? transients[index + 1] : end) - transients[index];
}
} // namespace

double DemoSound::getFundamental() const noexcept
{
    // The seed raises the note by up to 15 / 400, or 3.75 %, so equal notes can differ slightly in
    // pitch. Seed 4 turns 440 Hz into 444.4 Hz, and a kind without a pitch stays at 0.
    return (1.0 + static_cast<double> (seed % 16) / 400.0) * getNote();
}

double DemoSound::getNote() const noexcept
{
    switch (kind)
    {
        // Dividing by 4 lowers the note by two octaves: variant 0 gives 55 Hz.
        case Kind::BassLine:  return noteOf (variant) / 4.0;
        case Kind::Chords:    return noteOf (variant);
        case Kind::Melody:    return noteOf (variant + 7);
        case Kind::Theme:     return noteOf (9);
        case Kind::Phrase:    return noteOf (variant + 5);
        case Kind::SonicLogo: return noteOf (7);
        case Kind::Preview:   return noteOf (variant);
        case Kind::DrumsWithKick:
        case Kind::Drums:
        case Kind::Crash:
        case Kind::Riser:
        case Kind::Fill:
        default:              return 0.0;
    }
}

juce::AudioBuffer<float> DemoSound::render() const
{
    Mono mono (lengthInSamples, sampleRate, seed);
    const auto end = static_cast<size_t> (lengthInSamples);
    const auto root = getFundamental();

    for (size_t t = 0; t < transients.size(); ++t)
    {
        const auto at = transients[t];
        const auto span = spanOf (transients, t, end);
        // Varies the pitch from one transient to the next in a cycle of five: for variant 0 the
        // steps are 0, 3, 1, 4, 2.
        const auto step = static_cast<double> ((t * 3 + static_cast<size_t> (variant)) % 5);

        switch (kind)
        {
            case Kind::DrumsWithKick:
                if (t % 2 == 0)
                    mono.thump (at, 0.9f);
                // A short click halfway to the next transient, followed by one on the transient
                // itself that is louder on the odd ones, where no thump plays.
                mono.click (at + span / 2, 0.01, 0.3f);
                mono.click (at, 0.03, t % 2 == 1 ? 0.6f : 0.2f);
                break;
            case Kind::Drums:
            case Kind::Fill:
                mono.click (at, 0.02, 0.5f);
                mono.click (at + span / 2, 0.008, 0.25f);
                break;
            case Kind::BassLine:    mono.tone (at, span, root * (1.0 + step / 8.0), 0.8f, 2.0); break;
            case Kind::Melody:
            case Kind::Theme:
            // Each step is two semitones, so step 3 multiplies the root by 2^0.5, about 1.41.
            case Kind::Phrase:      mono.tone (at, span, root * std::pow (2.0, step / 12.0 * 2.0), 0.6f, 1.5); break;
            case Kind::Chords:
            case Kind::Preview:
                for (const auto ratio : { 1.0, 1.25, 1.5 })
                    mono.tone (at, span, root * ratio, 0.3f, 0.3);
                break;
            case Kind::Crash:       mono.click (at, 0.6, 0.9f); break;
            case Kind::SonicLogo:
                for (const auto ratio : { 1.0, 1.5, 2.0 })
                    mono.tone (at, span, root * ratio, 0.3f, 1.2);
                break;
            case Kind::Riser:
            default:                break;
        }
    }

    // The sweep spans the whole buffer once and does not depend on the transients. For the other
    // kinds, an empty list of transients leaves the sound silent.
    if (kind == Kind::Riser)
        mono.sweep (200.0 + 50.0 * variant, 2000.0, 0.3f);

    // A slight difference between the sides keeps stereo files honest.
    juce::AudioBuffer<float> audio (numChannels, lengthInSamples);
    for (int c = 0; c < numChannels; ++c)
    {
        // A single channel keeps the level unchanged; with more, the first gets 0.9 and the others
        // 1.1.
        const auto side = numChannels > 1 ? (c == 0 ? 0.9f : 1.1f) : 1.0f;
        for (int i = 0; i < lengthInSamples; ++i)
            audio.setSample (c, i, side * mono.samples[static_cast<size_t> (i)]);
    }

    return audio;
}
