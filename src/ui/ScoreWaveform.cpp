/*
 * Stacks a caption over a waveform on a painted card. The card is drawn by the parent, so both
 * children appear on top of it, and layout divides the height between them.
 */
#include "ui/ScoreWaveform.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

ScoreWaveform::ScoreWaveform()
    : waveform (std::make_unique<SampleWaveform>())
    , label (std::make_unique<juce::Label> (juce::String(), juce::String()))
{
    addAndMakeVisible (*waveform);

    label->setInterceptsMouseClicks (false, true);
    label->setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (*label);
}

ScoreWaveform::~ScoreWaveform() = default;

void ScoreWaveform::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();

    g.setColour (ColorProperties::deepBlue700);
    g.fillRoundedRectangle (1.5f, 1.5f, width - 3.0f, (float) getHeight() - 3.0f, 8.0f);
    g.setColour (ColorProperties::deepBlue700.brighter (0.22f));
    g.drawLine (0.0f, 0.0f, width, 0.0f, 1.0f);
}

void ScoreWaveform::resized()
{
    waveform->setBounds (0, 24, getWidth(), getHeight() - 24);
    // The caption ends at 30, six pixels into the waveform's area; it was added last and so lies
    // in front.
    label->setBounds (22, 6, getWidth(), 24);
}
