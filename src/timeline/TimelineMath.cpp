/*
 * Computes the ruler's ticks, the marker's position and the time label from plain numbers, without
 * keeping state. Unusable tempo, duration or width yields no ticks, and an unknown slider maximum
 * puts the label at the slider's start.
 */
#include "timeline/TimelineMath.h"

#include <algorithm>
#include <cmath>

namespace TimelineMath
{
namespace
{
    juce::String twoDigits (float wholeNumber)
    {
        return juce::String ((juce::int64) wholeNumber).paddedLeft ('0', 2);
    }
} // namespace

std::vector<RulerTick> rulerTicks (double tempo, double videoDuration, int width)
{
    std::vector<RulerTick> ticks;

    // Written as a negation so that a NaN tempo or duration is refused too.
    if (!(tempo > 0.0 && videoDuration > 0.0) || width <= 0)
        return ticks;

    const auto beats = videoDuration / (60.0 / tempo);
    const auto count = (int64_t) std::floor (beats);
    const auto step = (float) (width / beats);
    const auto lastX = (float) (width - 1);
    ticks.reserve ((size_t) std::min<int64_t> (count + 1, (int64_t) width));

    for (int64_t i = 0; i <= count; ++i)
    {
        // Multiplying by the index keeps rounding errors from adding up along the ruler.
        const auto x = (float) i * step;

        if (!(lastX > x))
            break;

        ticks.push_back ({ x + 1.0f, i % 4 == 0 });
    }

    return ticks;
}

int thumbX (float position, int width)
{
    return (int) (float) std::min (std::max ((double) position - 7.0, -7.0), (double) width);
}

juce::String timeLabelText (double seconds)
{
    const auto hundredths = std::fmod ((float) std::floor (100.0 * seconds), 100.0f);
    const auto wholeSeconds = std::fmod ((float) std::floor (seconds), 60.0f);
    const auto minutes = (float) std::floor (seconds / 60.0);
    return twoDigits (minutes) + ":" + twoDigits (wholeSeconds) + ":" + twoDigits (hundredths);
}

int timeLabelX (int sliderX, int sliderWidth, double seconds, double maximum, int labelWidth)
{
    const auto proportion = maximum > 0.0 ? (float) (seconds / maximum) : 0.0f;
    // With a slider at 10, 400 wide, a label 81 wide at half the range starts at 10 + 200 - 40 =
    // 170.
    return (int) ((float) sliderX + proportion * (float) sliderWidth - (float) (labelWidth / 2));
}
} // namespace TimelineMath
