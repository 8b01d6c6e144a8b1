#include "ui/SampleWaveform.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float barSpacing = 7.0f;
constexpr float barThickness = 2.0f;

/** The rectified signal read at a fractional position, linearly between its two neighbours;
    positions outside take the nearest end sample.
*/
float interpolate (const std::vector<float>& table, size_t count, float position)
{
    if (position <= 0.0f)
        return table[0];

    if (position >= (float) (count - 1))
        return table[count - 1];

    const auto index = (size_t) position;
    const auto fraction = position - (float) index;
    return table[index] + fraction * (table[index + 1] - table[index]);
}
} // namespace

SampleWaveform::SampleWaveform()
    : samples (4000, 0.0f)
    , barPositions (numBars, 0.0f)
    , peaks (numBars, 0.0f)
{
    setInterceptsMouseClicks (false, true);
}

SampleWaveform::~SampleWaveform() = default;

void SampleWaveform::loadSamples (const float* data, size_t count)
{
    if (samples.size() < count)
        samples.assign (count, 0.0f);

    // Rectified once here rather than on every layout: a window drag would repeat it over the whole track.
    std::transform (data, data + count, samples.begin(), [] (float v)
        { return std::abs (v); });

    numSamples = count;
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
            const auto step = (rangeEnd - rangeStart) * (float) numSamples / (float) numBars;

            for (size_t i = 0; i < numBars; ++i)
                barPositions[i] = rangeStart * (float) numSamples + (float) i * step;

            computePeaks (step);
        }
    }

    barPath.clear();
    repaint();
}

void SampleWaveform::computePeaks (float step)
{
    if (step < 2.0f)
    {
        for (size_t i = 0; i < numBars; ++i)
            peaks[i] = interpolate (samples, numSamples, barPositions[i]);

        return;
    }

    const auto count = (size_t) step;

    for (size_t i = 0; i < numBars; ++i)
    {
        const auto first = std::min ((size_t) std::floor (barPositions[i]), numSamples - 1);
        const auto length = std::min (count, numSamples - first);
        const auto* begin = samples.data() + first;
        peaks[i] = *std::max_element (begin, begin + length);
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
        const auto amplitude = (float) ((scale - 2.0 * (1.0 - baseline)) * height);

        barPath.startNewSubPath (0.0f, footY);

        for (size_t i = 0; i < numBars; ++i)
        {
            const auto x = barSpacing * (float) i;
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
    return { peaks.begin(), peaks.begin() + (std::ptrdiff_t) numBars };
}
