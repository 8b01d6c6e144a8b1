/*
 * Checks the progress bar's text, fill and moving stripes, mostly by reading pixels from rendered
 * images. The fixture owns the value the bar is built on, so a test writes the value, takes a
 * snapshot and probes it. The stripe test calls the timer callback itself, so the animation
 * advances by an exact number of ticks.
 */
#include "ui/AnimatedProgressBar.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;

namespace
{
class AnimatedProgressBarTest : public DialogTest
{
protected:
    juce::Image render (double value, const juce::String& name = {})
    {
        progress = value;
        return name.isEmpty() ? GuiTestSupport::snapshot (bar) : GuiTestSupport::snapshot (bar, name);
    }

    double progress = 0.0;
    // Built from progress, which is declared first so that it is initialised before the bar takes
    // it.
    AnimatedProgressBar bar{ progress };
};
} // namespace

TEST (AnimatedProgressBarText, ShowsTheTruncatedPercentage)
{
    // 0.999 tells truncation from rounding: 99.9 must stay 99. The negative row shows that the
    // text is not clamped at zero.
    const std::pair<double, const char*> cases[] = { { 0.0, "0%" }, { 0.37, "37%" }, { 0.999, "99%" }, { 1.0, "100%" }, { -0.05, "-5%" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (AnimatedProgressBar::percentageText (value), text) << value;
}

TEST_F (AnimatedProgressBarTest, FillsTheTrackUpToTheValue)
{
    bar.setSize (400, 24);

    const auto empty = render (0.0, "progress_0");
    EXPECT_TRUE (GuiTestSupport::pixelIs (empty, 40, 3, ColorProperties::deepBlue700)) << "no fill, no stripes";

    // 37% of 400 pixels is 148, so x 20 lies in the fill and x 300 beyond it.
    const auto partial = render (0.37, "progress_37");
    EXPECT_TRUE (GuiTestSupport::pixelIs (partial, 300, 3, ColorProperties::deepBlue700));
    EXPECT_FALSE (GuiTestSupport::pixelIs (partial, 20, 3, ColorProperties::deepBlue700)) << "filled part";

    const auto full = render (1.0, "progress_100");
    EXPECT_FALSE (GuiTestSupport::pixelIs (full, 390, 3, ColorProperties::deepBlue700));
    EXPECT_GT (GuiTestSupport::brightestChannelIn (full, { 150, 0, 100, 24 }), 240) << "percentage text";
}

TEST_F (AnimatedProgressBarTest, StripesMoveOnePixelPerTickAndRepeatEvery110)
{
    bar.setSize (400, 24);
    progress = 1.0;
    const auto start = GuiTestSupport::snapshot (bar);

    bar.timerCallback();
    const auto moved = GuiTestSupport::snapshot (bar);

    // One tick has already run, so these 109 bring the total to 110, one full period.
    for (int tick = 1; tick < 110; ++tick)
        bar.timerCallback();
    const auto wrapped = GuiTestSupport::snapshot (bar);

    // Ends at x 70, well left of the percentage text in the middle.
    const juce::Rectangle<int> band (10, 2, 60, 20);
    bool differs = false, same = true;

    for (int y = band.getY(); y < band.getBottom(); ++y)
        for (int x = band.getX(); x < band.getRight(); ++x)
        {
            differs = differs || start.getPixelAt (x, y) != moved.getPixelAt (x, y);
            same = same && start.getPixelAt (x, y) == wrapped.getPixelAt (x, y);
        }

    EXPECT_TRUE (differs);
    EXPECT_TRUE (same);
}
