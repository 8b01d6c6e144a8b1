#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** One track of rendered audio drawn as a row of thin bars: one bar 2 pixels thick every
    7 pixels, each as tall as the loudest magnitude of the stretch of samples it stands for.
    Lets mouse clicks through to what lies beneath. Message thread only.

    A track is kept as the magnitudes of its samples; one longer than a million samples as the
    loudest magnitude of each run of samples (a run far shorter than any bar's stretch), so that
    a whole-song track is never copied: a bar then covers the runs its stretch touches.
*/
class SampleWaveform : public juce::Component
{
public:
    SampleWaveform();
    ~SampleWaveform() override;

    /** Keeps the track's magnitudes (more of them than ever before grow the store) and
        recomputes the bars. An empty track blanks the display.
    */
    void loadSamples (const float* data, size_t count);

    /** Recomputes the bars for the current width from the stored magnitudes. */
    void resized() override;
    void paint (juce::Graphics&) override;

    void setWaveformColour (juce::Colour newColour);
    juce::Colour getWaveformColour() const { return colour; }

    /** Whether the last track loaded had any samples. */
    bool hasSamples() const noexcept { return numSamples > 0; }

    /** Per bar, its magnitude (1 is full scale); as many as there are bars. */
    std::vector<float> getPeaks() const;

private:
    void computePeaks (float step);
    float interpolate (float position) const;

    /** The most magnitudes kept: a run of samples each beyond this. */
    static constexpr size_t maxMagnitudes = 1 << 20;

    /** Per run of samplesPerRun samples, the loudest magnitude. */
    std::vector<float> magnitudes;
    size_t samplesPerRun = 1;
    size_t numSamples = 0;
    static constexpr float scale = 1.0f;
    static constexpr float baseline = 0.84f;
    size_t numBars = 200;
    std::vector<float> barPositions;
    std::vector<float> peaks;
    bool hasData = false;
    static constexpr float rangeStart = 0.0f;
    static constexpr float rangeEnd = 1.0f;
    juce::Path barPath;
    juce::Colour colour = juce::Colours::white;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWaveform)
};
