/*
 * Checks how a track is reduced to one peak for each seven pixels of width, and how those peaks
 * are drawn. The tests set a size, load samples and read getPeaks() or a snapshot. The order of
 * the two calls is free: peaks follow a later resize as well as a later load.
 */
#include "ui/SampleWaveform.h"

#include "DialogTestSupport.h"

#include <malloc.h>
#include <vector>

using namespace DialogTestSupport;

namespace
{
class SampleWaveformTest : public DialogTest
{
protected:
    void load (const std::vector<float>& samples) { waveform.loadSamples (samples.data(), samples.size()); }

    SampleWaveform waveform;
};

// Signs alternate while the magnitude grows with the index, so the last sample of a stretch is its
// loudest. With count 1000 and scale 1, sample 9 is -0.009 and sample 999 is -0.999.
std::vector<float> ramp (size_t count, float scale)
{
    std::vector<float> samples (count);

    for (size_t i = 0; i < count; ++i)
        samples[i] = (i % 2 == 0 ? 1.0f : -1.0f) * scale * (float) i / (float) count;

    return samples;
}
} // namespace

TEST_F (SampleWaveformTest, OneBarPerSevenPixels)
{
    load (ramp (1000, 1.0f));
    // The bar count is the width divided by 7, rounded down: 1500 / 7 gives 214, and 6 pixels hold
    // no bar at all.
    const std::pair<int, size_t> cases[] = { { 6, 0 }, { 7, 1 }, { 700, 100 }, { 1400, 200 }, { 1500, 214 }, { 350, 50 } };

    for (const auto& [width, bars] : cases)
    {
        waveform.setSize (width, 100);
        EXPECT_EQ (waveform.getPeaks().size(), bars) << width;
    }
}

TEST_F (SampleWaveformTest, EachBarShowsTheLoudestMagnitudeOfItsStretch)
{
    waveform.setSize (700, 100);

    // 700 pixels make 100 bars, so 100 samples give each bar exactly one.
    auto samples = ramp (100, 1.0f);
    load (samples);
    auto peaks = waveform.getPeaks();

    for (size_t i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ (peaks[i], std::abs (samples[i])) << "own sample " << i;

    samples = ramp (1000, 1.0f);
    load (samples);
    peaks = waveform.getPeaks();

    // Ten samples share a bar, and the ramp puts the loudest one last: bar 0 shows sample 9, bar 1
    // sample 19.
    for (size_t i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ (peaks[i], std::abs (samples[i * 10 + 9])) << "largest of ten " << i;

    // A second layout recomputes the peaks from what the component kept, and must give the same
    // values.
    waveform.resized();
    EXPECT_EQ (waveform.getPeaks(), peaks) << "the samples stay rectified";
}

TEST_F (SampleWaveformTest, AWholeSongTrackIsSummarisedNotCopied)
{
    // Eight million samples of silence with a click in the middle of the stretches of bars 3
    // and 70: the display keeps far less than the track, and only those bars rise.
    waveform.setSize (700, 100);
    constexpr size_t count = 8000000;
    // A bar covers 80000 samples, so the clicks sit at 280000 and 5640000, well away from the
    // borders of their stretches.
    constexpr size_t perBar = count / 100;
    std::vector<float> samples (count, 0.0f);
    samples[3 * perBar + perBar / 2] = -0.75f;
    samples[70 * perBar + perBar / 2] = 0.5f;

    const auto heapInUse = []
    {
        // glibc counts large blocks that it maps separately in hblkhd, not in uordblks, so a copy
        // of the track would be missed without the sum.
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    // The 32000000 bytes of input are already allocated here, so the difference covers what
    // loading adds. The limit is a quarter of that, 8000000 bytes.
    const auto before = heapInUse();
    load (samples);
    EXPECT_LT (heapInUse() - before, count * sizeof (float) / 4);

    const auto peaks = waveform.getPeaks();

    for (size_t i = 0; i < peaks.size(); ++i)
        EXPECT_FLOAT_EQ (peaks[i], i == 3 ? 0.75f : (i == 70 ? 0.5f : 0.0f)) << i;
}

TEST_F (SampleWaveformTest, SparseSamplesAreInterpolatedBetweenNeighbours)
{
    waveform.setSize (700, 100);
    // Three samples over 100 bars put bar 50 at position 1.5, between 1 and 0.5 after rectifying,
    // hence 0.75. Bar 99 is at 2.97, beyond the last index 2.
    load ({ 0.0f, -1.0f, 0.5f });

    const auto peaks = waveform.getPeaks();
    EXPECT_FLOAT_EQ (peaks[0], 0.0f);
    EXPECT_FLOAT_EQ (peaks[50], 0.75f) << "halfway between |-1| and 0.5";
    EXPECT_FLOAT_EQ (peaks[99], 0.5f) << "past the last sample: its value";
}

TEST_F (SampleWaveformTest, BarsRiseFromTheBaselineInTheirColour)
{
    waveform.setSize (700, 100);
    load (std::vector<float> (100, -0.5f));
    waveform.setWaveformColour (ColorProperties::grey);

    const auto image = GuiTestSupport::snapshot (waveform, "waveform_half");
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 7, 80, ColorProperties::grey, 40)) << "on a bar";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 7, 52, ColorProperties::grey, 40)) << "near its top at 84 - 34";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 7, 46, juce::Colours::transparentBlack)) << "above its top";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 7, 90, juce::Colours::transparentBlack)) << "below the baseline";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 4, 70, juce::Colours::transparentBlack)) << "between bars";
}

TEST_F (SampleWaveformTest, AnEmptyTrackBlanksTheDisplay)
{
    waveform.setSize (700, 100);
    load (ramp (1000, 1.0f));
    // The second load must replace the first, leaving no bar of the ramp behind.
    load ({});

    const auto image = GuiTestSupport::snapshot (waveform);
    EXPECT_EQ (GuiTestSupport::brightestChannelIn (image, image.getBounds()), 0);

    for (auto peak : waveform.getPeaks())
        EXPECT_EQ (peak, 0.0f);
}

TEST_F (SampleWaveformTest, LetsMouseClicksThrough)
{
    // Both flags start at the opposite of the expected answer, so the call has to write them for
    // the test to pass.
    bool self = true, children = false;
    waveform.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}
