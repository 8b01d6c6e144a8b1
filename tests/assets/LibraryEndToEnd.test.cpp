/*
 * Takes the library from an empty data root to a finished song. The fixture synchronises it with
 * the demo universe, the default project's markers are spread over sixty seconds, and the kernel
 * builds the audio whose samples are then measured. Later stages use what earlier ones produced,
 * so the checks between them are ASSERTs that end the test.
 */
#include "LibrarySyncFixture.h"
#include "SeededRandomSource.h"

#include "engine/AudioKernel.h"
#include "project/ProjectData.h"

#include <cmath>

namespace
{
class LibraryEndToEndTest : public LibrarySyncFixture
{
protected:
    /** The default project's sections spread over the length, the sound logo in the last two bars. */
    static std::vector<TimeMarker> laidOut (std::vector<TimeMarker> markers, int bars)
    {
        const auto music = static_cast<int> (markers.size()) - 1;

        // Multiplying before the integer division keeps rounding from adding up: five markers over
        // 30 bars start at 0, 7, 15 and 22, and the last one at 28.
        for (int i = 0; i < music; ++i)
            markers[static_cast<size_t> (i)].scoreTime = ScoreTime (bars * i / music, 0);

        markers.back().scoreTime = ScoreTime (bars - 2, 0);
        return markers;
    }

    // Must stay declared before the override, which refers to it and is destroyed first.
    SeededRandomSource random { 5 };
    RandomSource::ScopedOverride randomOverride { random };
};

struct NoReports final : AudioKernelDelegate
{
    void didUpdateBuffers (unsigned long, HistoryEvent) override {}
};
} // namespace

TEST_F (LibraryEndToEndTest, signedInTheDemoLibraryIsSynchronisedComposedAndRendered)
{
    constexpr double seconds = 60.0;

    synchronise();
    // A failed ASSERT inside synchronise() returns from that function only, so the outcome is
    // checked again here.
    ASSERT_EQ (delegate.readyCalls, 1);
    ASSERT_TRUE (delegate.getErrors().empty());
    auto* package = manager.getCurrentPackage();
    ASSERT_NE (package, nullptr);

    ProjectData project;
    project.packageId = package->id;
    // A bar of four beats lasts 240 / tempo seconds, so a tempo of 120 gives 30 bars; the cast
    // drops a partial bar.
    const auto bars = static_cast<int> (seconds * package->tempo / 240.0);
    const auto markers = laidOut (project.markers(), bars);
    ASSERT_EQ (markers.size(), 5u);

    AudioKernel kernel;
    NoReports reports;
    kernel.setDelegate (&reports);
    kernel.buildAudio (manager, markers, project.score, project.scoreTrackSettings, project.sourceTrackSettings, seconds,
                       HistoryEvent::SelectAudioTrack);

    const auto* song = kernel.getSong (AudioKernel::Slot::score);
    ASSERT_NE (song, nullptr);
    const auto& music = song->getTrack (0);
    ASSERT_EQ (music.getLength(), static_cast<size_t> (seconds * 44100.0));
    ASSERT_EQ (music.getNumChannels(), 2u);

    auto peak = 0.0f;
    auto energy = 0.0;

    for (size_t c = 0; c < music.getNumChannels(); ++c)
    {
        for (size_t i = 0; i < music.getLength(); ++i)
        {
            const auto value = music.getChannels()[c][i];
            peak = std::max (peak, std::abs (value));
            energy += static_cast<double> (value) * value;
        }
    }

    const auto rms = std::sqrt (energy / static_cast<double> (music.getLength() * music.getNumChannels()));
    EXPECT_FLOAT_EQ (peak, 1.0f);
    // A single loud sample could reach the peak, so the mean level must show sound as well.
    EXPECT_GT (rms, 0.01);
    EXPECT_EQ (music.getChannels()[0][music.getLength() - 1], 0.0f);
}
