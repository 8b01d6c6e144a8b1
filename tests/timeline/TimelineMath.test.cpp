#include "timeline/TimelineMath.h"

#include <gtest/gtest.h>

using namespace TimelineMath;

TEST (TimelineMathTest, RulerHasATickAPixelRightOfEachBeatAndLongerOnesOnBars)
{
    // 120 bpm over 10 s on 1000 pixels: 20 beats of 50 pixels; the one at 1000 is left out.
    const auto ticks = rulerTicks (120.0, 10.0, 1000);
    ASSERT_EQ (ticks.size(), 20u);

    for (size_t i = 0; i < ticks.size(); ++i)
    {
        EXPECT_FLOAT_EQ (ticks[i].x, 1.0f + 50.0f * (float) i) << i;
        EXPECT_EQ (ticks[i].isBar, i % 4 == 0) << i;
    }
}

TEST (TimelineMathTest, RulerCounts)
{
    struct Case
    {
        double tempo, duration;
        int width;
        size_t ticks;
    };

    const Case cases[] = {
        { 0.0, 10.0, 1000, 0 },         // no tempo yet
        { 120.0, 0.0, 1000, 0 },        // no video yet
        { 120.0, 10.0, 0, 0 },          // no width
        { 120.0, 10.25, 1000, 21 },     // a part beat at the end: the 21st beat lies inside
        { 180.0, 3600.0, 1600, 10794 }, // an hour: the beats of the last pixel are left out
        { 60.0, 0.5, 100, 1 },          // shorter than a beat: the tick at 0 only
    };

    for (const auto& c : cases)
        EXPECT_EQ (rulerTicks (c.tempo, c.duration, c.width).size(), c.ticks) << c.tempo << " bpm, " << c.duration << " s, " << c.width << " px";
}

TEST (TimelineMathTest, ThumbIsCentredOnThePositionAndStaysInReach)
{
    const std::pair<float, int> cases[] = { { 0.0f, -7 }, { 500.0f, 493 }, { 1000.0f, 993 }, { -30.0f, -7 }, { 2000.0f, 1000 }, { 7.9f, 0 } };

    for (const auto& [position, x] : cases)
        EXPECT_EQ (thumbX (position, 1000), x) << position;
}

TEST (TimelineMathTest, TimeLabelReadsMinutesSecondsHundredths)
{
    const std::pair<double, const char*> cases[] = {
        { 0.0, "00:00:00" },
        { 59.999, "00:59:99" },
        { 60.0, "01:00:00" },
        { 65.27, "01:05:27" },
        { 3600.0, "60:00:00" },
        { 6000.0, "100:00:00" }, // minutes do not wrap
        { 0.5, "00:00:50" },
    };

    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (timeLabelText (seconds), juce::String (text)) << seconds;
}

TEST (TimelineMathTest, TimeLabelIsCentredUnderItsTime)
{
    EXPECT_EQ (timeLabelX (12, 1222, 0.0, 10.0, 52), 12 - 26);
    EXPECT_EQ (timeLabelX (12, 1222, 5.0, 10.0, 52), 12 + 611 - 26);
    EXPECT_EQ (timeLabelX (12, 1222, 10.0, 10.0, 52), 12 + 1222 - 26);
    EXPECT_EQ (timeLabelX (12, 1222, 3.0, 0.0, 52), 12 - 26) << "an empty range keeps it at the start";
}
