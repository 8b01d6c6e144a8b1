#pragma once

#include "ui/SampleWaveform.h"

#include <memory>

/** A rounded card holding a waveform and a caption above it. Its owner feeds the waveform and
    sets the caption directly. Message thread only.
*/
class ScoreWaveform : public juce::Component
{
public:
    ScoreWaveform();
    ~ScoreWaveform() override;

    void paint (juce::Graphics&) override;

    /** The waveform fills all but the top 24 pixels, which the caption keeps even when hidden. */
    void resized() override;

    std::unique_ptr<SampleWaveform> waveform;
    std::unique_ptr<juce::Label> label;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreWaveform)
};
