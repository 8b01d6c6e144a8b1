#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    The arithmetic of the timeline, apart from its views: the ruler's ticks, where the play-head
    marker stands and the text and place of the floating time label.
*/
namespace TimelineMath
{
/** One tick of the ruler: a bar (every fourth beat, from the first) or a beat. */
struct RulerTick
{
    float x = 0.0f;
    bool isBar = false;
};

/** The beat ticks of a ruler of the width over the video, a pixel right of each beat, leaving
    out those at the right edge; none until both a tempo and a video length are known. */
std::vector<RulerTick> rulerTicks (double tempo, double videoDuration, int width);

/** The left edge of the 14-pixel play-head marker centred on the position, kept from -7 to the width. */
int thumbX (float position, int width);

/** The time as minutes:seconds:hundredths, each at least two digits; minutes do not wrap at 60. */
juce::String timeLabelText (double seconds);

/** The left edge of a label of the width centred under the time on a slider at x of the width
    whose range ends at maximum. */
int timeLabelX (int sliderX, int sliderWidth, double seconds, double maximum, int labelWidth);
} // namespace TimelineMath
