/*
 * Paints the veil in every state and adds the disc and ring only while playing with a progress
 * other than 0.
 */
#include "browser/AudioTrackOverlay.h"

void AudioTrackOverlay::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0x66000000));
    g.fillRect (0.0f, 0.0f, w, h);

    if (!isPlaying || progress == 0.0f)
        return;

    const juce::Rectangle<float> disc ((w - 0.7f * w) * 0.5f, (h - 0.7f * h) * 0.5f, 0.7f * w, 0.7f * h);
    g.setColour (juce::Colour (0x4cffffff));
    g.fillEllipse (disc);

    juce::Path ring;
    // The arc runs clockwise from the top, so 0.25 draws a quarter turn. The radius is 2 less than
    // the disc's, half the stroke, so the outer edges meet.
    ring.addCentredArc (disc.getCentreX(), disc.getCentreY(), 0.35f * w - 2.0f, 0.35f * h - 2.0f, 0.0f, 0.0f, progress * juce::MathConstants<float>::twoPi, true);
    g.setColour (juce::Colour (0xffffffff));
    g.strokePath (ring, juce::PathStrokeType (4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
