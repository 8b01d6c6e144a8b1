/*
 * Composes its line from two strings at each paint and leaves the measured width in textWidth.
 */
#include "ui/DownloadSpeedLabel.h"

void DownloadSpeedLabel::paint (juce::Graphics& g)
{
    g.setFont (getFont());
    g.setColour (findColour (juce::Label::textColourId));

    const auto text = getDisplayText();
    textWidth = g.getCurrentFont().getStringWidthFloat (text);
    // A 200 px text in a 300 px label starts at x = 50.
    g.drawSingleLineText (text, (int) (((float) getWidth() - textWidth) * 0.5f), (int) ((float) getHeight() * 0.5f));
}

juce::String DownloadSpeedLabel::getDisplayText() const
{
    return minutesText + (minutesText == "1" ? " minute left | " : " minutes left | ") + speedText + " Mo/s";
}
