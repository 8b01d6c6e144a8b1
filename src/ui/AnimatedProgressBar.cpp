/*
 * Draws the bar from the host's value while a timer shifts the stripe pattern. timerCallback
 * advances frame and asks for a repaint; paint reads the value once, so the fill, its clip and the
 * percentage agree.
 */
#include "ui/AnimatedProgressBar.h"

#include "ui/ColorProperties.h"

AnimatedProgressBar::AnimatedProgressBar (double& value)
    : juce::ProgressBar (value)
    , progress (&value)
{
}

AnimatedProgressBar::~AnimatedProgressBar() = default;

juce::String AnimatedProgressBar::percentageText (double value)
{
    return juce::String ((int) (value * 100.0)) + "%";
}

void AnimatedProgressBar::timerCallback()
{
    // The stripes repeat every stripePeriod pixels, so the jump from 109 to 0 doesn't show.
    frame = (frame + 1) % stripePeriod;
    repaint();
}

void AnimatedProgressBar::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto value = *progress;

    g.setColour (ColorProperties::deepBlue700);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);

    // A negative value draws as an empty bar.
    const auto filled = juce::jmax (0.0f, (float) (width * value));
    g.setColour (ColorProperties::electricBlue);
    g.fillRoundedRectangle (0.0f, 0.0f, filled, height, 8.0f);

    {
        const juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (0.0f, 0.0f, filled, height, 8.0f);
        g.reduceClipRegion (clip);

        juce::Path stripes;

        // Starting one period to the left covers the stripe that is just entering: at frame 70 it
        // begins at -40 and its top edge reaches 10.
        for (auto x = frame - stripePeriod; (float) x < width; x += stripePeriod)
            stripes.addQuadrilateral ((float) x, 0.0f, (float) (x + stripeWidth), 0.0f, (float) x, height, (float) (x - stripeWidth), height);

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));

        if (!g.isClipEmpty() && !stripes.isEmpty())
            g.fillPath (stripes);
    }

    g.setColour (ColorProperties::white);
    g.setFont (g.getCurrentFont().withHeight (height * 0.5f));
    g.drawFittedText (percentageText (value), 0, 0, (int) width, (int) height, juce::Justification::centred, 1, 0.0f);
}
