/*
 * Checks a white flash that fades linearly from half opacity and then hides. The fixture supplies
 * the clock, and the tests move it forward and call timerCallback themselves, so no real time has
 * to pass.
 */
#include "ui/FlashOverlay.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class FlashOverlayTest : public GuiTest
{
protected:
    // Declared before the overlay, whose clock function reads it, so it holds a value by the time
    // the overlay is constructed.
    juce::uint32 now = 1000;
    FlashOverlay overlay{ [this]
        { return now; } };
};
} // namespace

TEST_F (FlashOverlayTest, StartsHiddenAndLetsClicksThrough)
{
    EXPECT_FALSE (overlay.isVisible());
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (FlashOverlayTest, FadesFromHalfToNothingThenHides)
{
    overlay.setBounds (0, 0, 50, 50);
    overlay.flash (500.0f);
    EXPECT_FLOAT_EQ (overlay.alpha, 0.5f);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 16);

    // The alpha is 0.5 * (1 - elapsed / 500): 125 ms gives 0.375 and 499 ms gives 0.001, still
    // visible. At exactly 500 ms it hides and stops its timer.
    const std::tuple<juce::uint32, float, bool> ticks[] = {
        { 1125, 0.375f, true },
        { 1250, 0.25f, true },
        { 1499, 0.001f, true },
        { 1500, 0.0f, false },
    };

    for (const auto& [time, alpha, visible] : ticks)
    {
        now = time;
        overlay.timerCallback();
        EXPECT_NEAR (overlay.alpha, alpha, 1.0e-5f) << time;
        EXPECT_EQ (overlay.isVisible(), visible) << time;
        EXPECT_EQ (overlay.isTimerRunning(), visible) << time;
    }
}

TEST_F (FlashOverlayTest, PaintsWhiteAtTheCurrentAlpha)
{
    overlay.setBounds (0, 0, 20, 20);
    overlay.flash (400.0f);
    // Half of 400 ms leaves an alpha of 0.25, which is 64 of 255 after rounding.
    now += 200;
    overlay.timerCallback();

    const auto image = snapshot (overlay, "flash-half-way");
    EXPECT_TRUE (pixelIs (image, 10, 10, juce::Colours::white.withAlpha ((juce::uint8) 64), 1));
}

TEST_F (FlashOverlayTest, FlashingAgainRestartsTheFade)
{
    overlay.flash (500.0f);
    now += 400;
    overlay.timerCallback();
    overlay.flash (200.0f);

    EXPECT_FLOAT_EQ (overlay.alpha, 0.5f);
    // Counted from the second flash: 100 of its 200 ms have passed, so the 400 ms before it must
    // not matter.
    now += 100;
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.alpha, 0.25f);
}

// The millisecond counter wraps after about 49.7 days; a flash across the wrap still fades.
TEST_F (FlashOverlayTest, FadeSurvivesTheCounterWrap)
{
    // From 0xffffff00 to 0 is 256 ms in unsigned 32-bit arithmetic, half of the 512 ms fade. A
    // signed or widened difference would break this.
    now = 0xffffff00u;
    overlay.flash (512.0f);
    now = 0x00000000u;
    overlay.timerCallback();

    EXPECT_FLOAT_EQ (overlay.alpha, 0.25f);
    EXPECT_TRUE (overlay.isVisible());
}
