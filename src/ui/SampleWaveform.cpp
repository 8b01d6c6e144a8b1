/*
 * Turns a track into bar heights in two stages. Loading reduces the samples to stored magnitudes,
 * and layout reduces those to one peak per bar for the current width. Painting builds a path from
 * the peaks when none is cached and reuses it until the next layout clears it. Loading runs the
 * layout itself, so both a new track and a new width pass through resized().
 */
#include "ui/SampleWaveform.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float barSpacing = 7.0f;
constexpr float barThickness = 2.0f;

float peakMagnitude (const float* data, size_t count)
{
    float peak = 0.0f;

    for (size_t i = 0; i < count; ++i)
    {
        const auto magnitude = std::abs (data[i]);
        peak = magnitude > peak ? magnitude : peak;
    }

    return peak;
}
} // namespace

// numBars is declared before the two bar stores, so its initial 200 is already set when it sizes
// them here.
SampleWaveform::SampleWaveform()
    : magnitudes (4000, 0.0f)
    , barPositions (numBars, 0.0f)
    , peaks (numBars, 0.0f)
{
    setInterceptsMouseClicks (false, true);
}

SampleWaveform::~SampleWaveform() = default;

void SampleWaveform::loadSamples (const float* data, size_t count)
{
    // Both divisions round up: 2,500,000 samples give runs of 3 and 833,334 runs, the last holding
    // a single sample. The lower bound of 1 keeps an empty track from causing a division by zero.
    samplesPerRun = std::max<size_t> (1, (count + maxMagnitudes - 1) / maxMagnitudes);
    const auto runs = (count + samplesPerRun - 1) / samplesPerRun;

    if (magnitudes.size() < runs)
        magnitudes.assign (runs, 0.0f);

    // Rectified once here rather than on every layout: a window drag would repeat it over the whole track.
    if (samplesPerRun == 1)
        std::transform (data, data + count, magnitudes.begin(), [] (float v)
            { return std::abs (v); });
    else
        for (size_t run = 0; run < runs; ++run)
        {
            const auto first = run * samplesPerRun;
            magnitudes[run] = peakMagnitude (data + first, std::min (samplesPerRun, count - first));
        }

    numSamples = count;
    // Called directly because a new track needs new bars even when the component's size has not
    // changed.
    resized();
}

void SampleWaveform::resized()
{
    const auto bars = (size_t) ((float) getWidth() / barSpacing);

    // The stores only grow; fewer bars reuse the front of them.
    if (bars > numBars && peaks.size() < bars)
    {
        barPositions.assign (bars, 0.0f);
        peaks.assign (bars, 0.0f);
    }

    numBars = bars;

    if (numBars > 0)
    {
        if (numSamples == 0)
        {
            std::fill (peaks.begin(), peaks.end(), 0.0f);
            hasData = false;
        }
        else
        {
            hasData = true;
            // Samples per bar, possibly fractional: 1000 samples over 350 pixels make 50 bars of
            // 20 samples each.
            const auto step = (rangeEnd - rangeStart) * (float) numSamples / (float) numBars;

            for (size_t i = 0; i < numBars; ++i)
                barPositions[i] = rangeStart * (float) numSamples + (float) i * step;

            computePeaks (step);
        }
    }

    barPath.clear();
    repaint();
}

/** The rectified signal read at a fractional sample position, linearly between its two
    neighbours; positions outside take the nearest end sample.
*/
float SampleWaveform::interpolate (float position) const
{
    // Maps a sample index to the run that holds it; with runs of one sample this is the sample's
    // own magnitude.
    const auto at = [this] (size_t sample)
    { return magnitudes[sample / samplesPerRun]; };

    if (position <= 0.0f)
        return at (0);

    // Keeps index + 1 below within the track. The track must not be empty here, since numSamples -
    // 1 would wrap around; resized() calls down only when there are samples.
    if (position >= (float) (numSamples - 1))
        return at (numSamples - 1);

    const auto index = (size_t) position;
    const auto fraction = position - (float) index;
    return at (index) + fraction * (at (index + 1) - at (index));
}

void SampleWaveform::computePeaks (float step)
{
    // With fewer than two samples per bar, reading between neighbours gives a smooth outline
    // instead of repeated steps.
    if (step < 2.0f)
    {
        for (size_t i = 0; i < numBars; ++i)
            peaks[i] = interpolate (barPositions[i]);

        return;
    }

    const auto count = (size_t) step;

    for (size_t i = 0; i < numBars; ++i)
    {
        // Both limits keep the stretch inside the track, even where float rounding pushes a
        // position past its end.
        const auto first = std::min ((size_t) std::floor (barPositions[i]), numSamples - 1);
        const auto length = std::min (count, numSamples - first);
        const auto* runs = magnitudes.data();
        // The end is one past the run of the last sample: with runs of 3, samples 10 to 14 read
        // runs 3 and 4.
        peaks[i] = *std::max_element (runs + first / samplesPerRun, runs + (first + length - 1) / samplesPerRun + 1);
    }
}

void SampleWaveform::paint (juce::Graphics& g)
{
    if (!hasData)
        return;

    if (barPath.isEmpty())
    {
        const auto height = getHeight();
        const auto footY = (float) height * baseline;
        // The space below the foot is mirrored above a full-scale bar: at height 100 the foot lies
        // at 84 and the amplitude is 68, so the bar's top is at 16.
        const auto amplitude = (float) ((scale - 2.0 * (1.0 - baseline)) * height);

        barPath.startNewSubPath (0.0f, footY);

        for (size_t i = 0; i < numBars; ++i)
        {
            const auto x = barSpacing * (float) i;
            // Each segment is added as a closed outline of the given thickness, which is why the
            // path is filled and not stroked.
            barPath.addLineSegment ({ x, footY, x, footY - peaks[i] * amplitude }, barThickness);
        }
    }

    g.setColour (colour);
    g.fillPath (barPath);
}

void SampleWaveform::setWaveformColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

std::vector<float> SampleWaveform::getPeaks() const
{
    // The store may be longer than the current row of bars after the component has shrunk, so just
    // the front is copied.
    return { peaks.begin(), peaks.begin() + (std::ptrdiff_t) numBars };
}
