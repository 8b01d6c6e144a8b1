/*
 * Animates a label by repainting it on a timer and advancing a counter in each paint, so extra
 * repaints from elsewhere speed the dots up.
 */
#include "ui/LoadingLabel.h"

LoadingLabel::LoadingLabel()
    : juce::Label (juce::String(), juce::String())
{
    startTimer (100);
}

LoadingLabel::~LoadingLabel()
{
    stopTimer();
}

juce::String LoadingLabel::withDots (const juce::String& text, juce::int64 paintCount, bool animate)
{
    if (!animate || text.isEmpty())
        return text;

    // Counts 0 and 1 give no dot, 2 and 3 one, 6 and 7 three, and 8 starts again.
    const auto phase = (paintCount / 2) % 4;
    juce::String result (text);

    for (int dot = 1; dot <= 3; ++dot)
        result << (phase >= dot ? "." : " ");

    return result;
}

void LoadingLabel::paint (juce::Graphics& g)
{
    const auto labelFont = getFont();
    g.setFont (labelFont);
    g.setColour (findColour (juce::Label::textColourId));
    ++paintCount;

    if (getText() != cachedText)
    {
        cachedText = getText();
        textWidth = labelFont.getStringWidthFloat (cachedText);
    }

    // Centres the words without the dots, so x does not move as dots appear.
    const auto x = (int) (((float) getWidth() - textWidth) * 0.5f);
    g.drawSingleLineText (withDots (cachedText, paintCount, animateDots), x, (int) ((float) getHeight() * 0.5f), juce::Justification::left);
}

void LoadingLabel::timerCallback()
{
    repaint();
}
