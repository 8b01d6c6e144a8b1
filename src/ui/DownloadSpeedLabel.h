#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one-line "time left | speed" text shown while the Sound Universes download. The owner
    writes minutesText and speedText and repaints; the label's own text is never drawn.
*/
class DownloadSpeedLabel : public juce::Label
{
public:
    DownloadSpeedLabel() = default;

    /** Draws the line centred horizontally, its baseline at half the height, in the label's font
        and text colour.
    */
    void paint (juce::Graphics&) override;

    /** The line as painted: "<minutes> minute(s) left | <speed> Mo/s". */
    juce::String getDisplayText() const;

    float textWidth = 0.0f;
    juce::String minutesText;
    juce::String speedText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadSpeedLabel)
};
