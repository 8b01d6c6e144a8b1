#pragma once

#include "ui/ComponentBase.h"

/**
    The credits of a Sound Universe: a dark veil over the whole browser and, in a framed panel in
    its middle, the package's name, its credit holder and its ISRC number, with a "Close" button
    that hides the overlay again. While shown it takes every click over the browser.

    The browser owns it, keeps its bounds equal to its own and shows it with showCredits. It
    keeps no state but its label texts. Message thread only.
*/
class AudioTrackCreditsOverlay : public ComponentBase
{
public:
    AudioTrackCreditsOverlay();

    /** Writes the three values (without notification), shows the overlay and brings it to the front. */
    void showCredits (const juce::String& packageName, const juce::String& rightsHolder, const juce::String& isrc);

    /** The panel: 40 % of each dimension, centred. */
    static juce::Rectangle<int> getPanelBounds (int width, int height);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label titleLabel;
    juce::Label packageNameLabel;
    juce::Label rightsCaption;
    juce::Label rightsLabel;
    juce::Label isrcCaption;
    juce::Label isrcLabel;
    juce::TextButton closeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackCreditsOverlay)
};
