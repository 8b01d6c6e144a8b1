/*
 * Drives an audio kernel through the calls an editing page and an audio device make: building,
 * editing sections, previewing, changing the sample rate and rendering blocks. The fixture owns
 * the markers, the score and the settings and passes them to the kernel, which fills the score and
 * tells a delegate what changed. Tests then compare the recorded reports, the composed material by
 * section id, and the rendered samples. Edits count only after a build has composed a song. The
 * last two tests render on a second thread while the main thread changes the same kernel.
 */
#include "AllocationCounter.h"
#include "SeededRandomSource.h"
#include "TemporaryFolder.h"
#include "WavFixture.h"

#include "DemoUniverseLibrary.h"
#include "engine/AudioKernel.h"
#include "engine/PackageLookup.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// One delegate call kept as a value, so that a whole sequence of calls can be compared with one
// expected list, including order and count.
struct Report
{
    unsigned long track;
    HistoryEvent event;
    bool operator== (const Report& other) const { return track == other.track && event == other.event; }
};

// GoogleTest uses this to print the lists when a comparison fails; the event appears as its
// number.
std::ostream& operator<< (std::ostream& stream, const Report& report)
{
    return stream << "(" << report.track << ", " << static_cast<int> (report.event) << ")";
}

/** Plays the editing page: records every report and checks that the score song exists then. */
struct RecordingKernelDelegate : AudioKernelDelegate
{
    explicit RecordingKernelDelegate (AudioKernel& kernelToWatch) : kernel (kernelToWatch) {}

    void didUpdateBuffers (unsigned long track, HistoryEvent event) override
    {
        EXPECT_NE (kernel.getSong (AudioKernel::Slot::score), nullptr);
        reports.push_back ({ track, event });
    }

    AudioKernel& kernel;
    std::vector<Report> reports;
};

// Ignores the id and answers each lookup with the same pointer, so a test switches packages by
// assigning current, and null stands for having no package.
struct CurrentPackage : PackageLookup
{
    Package* findPackage (int) override { return current; }
    Package* getCurrentPackage() override { return current; }
    void setCurrentPackage (Package* package) override { current = package; }
    Package* current = nullptr;
};

// Makes a marker at the first beat of the given bar. Bars count from 0, so bar 4 starts after 16
// beats, or 8 s at 120 bpm.
TimeMarker section (int64_t id, ScorePartType type, int32_t bar)
{
    TimeMarker marker;
    marker.uniqueId = id;
    marker.type = type;
    marker.scoreTime = ScoreTime (bar, 0);
    return marker;
}

/** What composition chose for a part: its name, theme, loops and events. */
struct Material
{
    std::string name;
    AudioFile* theme;
    std::vector<AudioFile*> loops, events;
    bool operator== (const Material& other) const
    {
        return name == other.name && theme == other.theme && loops == other.loops && events == other.events;
    }
};

// Keyed by section id rather than by index, so snapshots taken before and after a section is
// moved, added or removed still line up. Files are compared by address, not by content.
std::map<int64_t, Material> materialById (const Score& score)
{
    std::map<int64_t, Material> result;

    for (const auto& part : score.parts)
        result[part.timeMarker.uniqueId] = { part.currentPartName, part.theme, part.loopList.files, part.eventList.files };

    return result;
}

// Member order matters here: the random override precedes what may draw random numbers, the
// universe precedes the library that refers to it, and the kernel precedes the delegate that
// refers to it. Members are destroyed in reverse, so the temporary folder outlives the kernel.
class KernelTest : public ::testing::Test
{
protected:
    KernelTest()
    {
        assets.current = library.findPackage (101);
        kernel.setDelegate (&delegate);
    }

    // The default of 30 s matches the 15 bars the markers are laid out for. Repeated calls pass
    // the same score, which is how a rebuild can find the arrangement made earlier.
    void build (HistoryEvent event = HistoryEvent::SelectAudioTrack, double seconds = 30.0)
    {
        kernel.buildAudio (assets, markers, score, scoreSettings, sourceSettings, seconds, event);
    }

    // Looks the song up anew on each call and dereferences it unchecked, so call it only after
    // build().
    Song& scoreSong() { return *kernel.getSong (AudioKernel::Slot::score); }

    // Largest absolute sample over the channels; 0 means that the track is silent or empty.
    static float peakOf (const Track& track)
    {
        float peak = 0.0f;

        for (size_t c = 0; c < track.getNumChannels(); ++c)
            for (size_t i = 0; i < track.getLength(); ++i)
                peak = std::max (peak, std::abs (track.getChannels()[c][i]));

        return peak;
    }

    SeededRandomSource random { 11 };
    // A fixed seed makes the choices drawn from this source repeat from run to run. The override
    // refers to the member above, which therefore has to be declared first.
    RandomSource::ScopedOverride randomOverride { random };
    TemporaryFolder folder;
    DemoUniverse universe = DemoUniverse::generate (folder.getChildFile ("universe"), { 3, 1, 5 });
    DemoUniverseLibrary library { universe };
    CurrentPackage assets;
    AudioKernel kernel;
    RecordingKernelDelegate delegate { kernel };
    Score score;
    TrackSettings scoreSettings { 0.0f };
    TrackSettings sourceSettings { -60.0f };
    // 30 s at 120 bpm: 15 bars.
    std::vector<TimeMarker> markers { section (1, ScorePartType::Start, 0), section (2, ScorePartType::BuildUp, 4),
                                      section (3, ScorePartType::Climax, 8), section (4, ScorePartType::SonicLogo, 13) };
};
} // namespace

//==============================================================================
TEST_F (KernelTest, AFullBuildReportsTheMusicThenTheVideoSound)
{
    const auto source = folder.getChildFile ("extracted.wav");
    // One second of stereo with opposite signs in the two channels, so a swapped or duplicated
    // channel shows up in the sample check below.
    ASSERT_TRUE (writeWav (source, { std::vector<float> (44100, 0.25f), std::vector<float> (44100, -0.25f) }, 44100.0));
    kernel.setSourceAudioFile (source);
    build();

    // The music report carries the event given to the build and the video sound carries None, so
    // one build hands its event on once.
    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::SelectAudioTrack }, { 1, HistoryEvent::None } }));
    ASSERT_EQ (score.parts.size(), markers.size());
    EXPECT_FALSE (score.events.empty());
    // 30 s at 44100 Hz is 1323000 samples: the song has the requested length, although the
    // extracted sound lasts just one second.
    EXPECT_EQ (scoreSong().getLength(), 30u * 44100u);
    EXPECT_FLOAT_EQ (peakOf (scoreSong().getTrack (0)), 1.0f);
    // The stored sample keeps its level of -0.25 although the source gain is set to -60, so the
    // gain is not worked into the buffer.
    EXPECT_NEAR (scoreSong().getTrack (1).getChannels()[1][100], -0.25f, 1.0e-4);
    // Addresses are compared, not values: the track points at the gain inside the settings object,
    // so that object must stay alive while the track uses it.
    EXPECT_EQ (scoreSong().getTrack (0).settingsGain, &scoreSettings.gain);
    EXPECT_EQ (scoreSong().getTrack (1).settingsGain, &sourceSettings.gain);

    // No extracted sound (none yet, or the file is gone): only the music is reported.
    delegate.reports.clear();
    kernel.setSourceAudioFile (folder.getChildFile ("gone.wav"));
    score.events.clear();
    build (HistoryEvent::LoadProject);
    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::LoadProject } }));
}

TEST_F (KernelTest, MovingASectionKeepsEveryPartsMaterialAndReportsOnce)
{
    build();
    const auto before = materialById (score);
    delegate.reports.clear();

    // Bar 5 still lies between the neighbours at bars 0 and 8, so the order of the sections does
    // not change, just the start of the second one.
    markers[1].scoreTime = ScoreTime (5, 0);
    kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection);

    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::MoveSection } }));
    EXPECT_EQ (materialById (score), before);
    // The part holds its own marker, so the edit has to carry the new time over into the score.
    EXPECT_EQ (score.parts[1].timeMarker.scoreTime, ScoreTime (5, 0));
}

TEST_F (KernelTest, AddingComposesOnlyTheNewSectionAndRemovingDropsItsPart)
{
    build();
    const auto before = materialById (score);

    // Inserted at index 3, between the sections at bars 8 and 13, which keeps the markers in time
    // order.
    markers.insert (markers.begin() + 3, section (9, ScorePartType::BuildDown, 11));
    kernel.updateParts (assets, markers, true, HistoryEvent::AddSection);
    auto after = materialById (score);

    ASSERT_EQ (score.parts.size(), 5u);
    EXPECT_EQ (score.parts[3].timeMarker.uniqueId, 9);
    // operator[] would create an empty entry for a missing id, so this check also fails if the new
    // section got no part.
    EXPECT_FALSE (after[9].loops.empty());
    // With the new id taken out, the remaining entries must equal the earlier snapshot exactly;
    // this is what shows that the old sections were not composed again.
    after.erase (9);
    EXPECT_EQ (after, before);
    EXPECT_TRUE (score.parts.back().isLastPart);

    // Removes the section with id 2. Five parts become four, and its material must be gone from
    // the score.
    markers.erase (markers.begin() + 1);
    kernel.updateParts (assets, markers, true, HistoryEvent::RemoveSection);
    EXPECT_EQ (score.parts.size(), 4u);
    EXPECT_EQ (materialById (score).count (2), 0u);
    // The build and the insertion have reported before this, so just the latest report is looked
    // at.
    EXPECT_EQ (delegate.reports.back(), (Report { 0, HistoryEvent::RemoveSection }));
}

TEST_F (KernelTest, ReshufflingComposesTheSectionAgainWithAnotherNameAndReportsOnce)
{
    build();
    const auto before = materialById (score);
    delegate.reports.clear();

    // The kernel takes an index into the markers while the snapshots use ids: index 2 is the
    // section with id 3.
    kernel.reshufflePart (assets, markers, 2, HistoryEvent::Reshuffle);
    const auto after = materialById (score);

    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::Reshuffle } }));
    EXPECT_NE (after.at (3).name, before.at (3).name);
    EXPECT_EQ (after.at (1), before.at (1));

    // An index that names no section changes and reports nothing.
    kernel.reshufflePart (assets, markers, 7, HistoryEvent::Reshuffle);
    // Index 7 is past the four sections. The count stays at the one report from the valid call.
    EXPECT_EQ (delegate.reports.size(), 1u);
}

TEST_F (KernelTest, EditsWithoutAComposedScoreSongDoNothing)
{
    kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection);
    kernel.reshufflePart (assets, markers, 0, HistoryEvent::Reshuffle);
    // A build of zero length still reports its event, but leaves no composed song to edit, so the
    // update after it is ignored just like the two calls made before any build.
    build (HistoryEvent::NewProject, 0.0);
    kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection);

    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::NewProject } }));
}

TEST_F (KernelTest, WithoutAPackageTheMusicIsASilentTrackOfTheVideosLength)
{
    assets.current = nullptr;
    build (HistoryEvent::LoadProject, 2.0);
    // Unlike an edit without a composed song, an edit without a package still reports its event.
    kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection);

    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::LoadProject }, { 0, HistoryEvent::MoveSection } }));
    // 2 s at 44100 Hz is 88200 samples. The track exists at full length, so playback and position
    // work as usual while nothing sounds.
    EXPECT_EQ (scoreSong().getLength(), 88200u);
    EXPECT_EQ (peakOf (scoreSong().getTrack (0)), 0.0f);
    EXPECT_TRUE (score.parts.empty());
}

TEST_F (KernelTest, ARateChangeRebuildsAtTheSameTimeAndKeepsTheArrangement)
{
    build();
    const auto arrangement = materialById (score);
    const auto eventCount = score.events.size();
    // 441000 samples at 44100 Hz is 10 s, the time that has to survive the rate change.
    kernel.setPosition (AudioKernel::Slot::score, 441000);

    // Returns the playing time in seconds when the new rate calls for a rebuild. The caller must
    // take it before building and set the position afterwards, since the same time is another
    // sample index at the new rate: 10 s becomes 10 * 48000 = 480000.
    const auto playTime = kernel.prepareToPlay (2, 48000.0);
    ASSERT_TRUE (playTime.has_value());
    build (HistoryEvent::None);
    kernel.setPosition (AudioKernel::Slot::score, static_cast<int> (*playTime * 48000.0f));

    EXPECT_EQ (kernel.getPosition (AudioKernel::Slot::score), 480000);
    EXPECT_EQ (scoreSong().getSampleRate(), 48000.0);
    // The rebuild renders the existing score again at the new rate instead of composing another
    // one, so names, files and the number of events stay the same.
    EXPECT_EQ (materialById (score), arrangement);
    EXPECT_EQ (score.events.size(), eventCount);

    // Within half a hertz nothing needs rebuilding.
    EXPECT_EQ (kernel.prepareToPlay (2, 48000.4), std::nullopt);
}

//==============================================================================
TEST_F (KernelTest, WhileBothPlayThePreviewIsHeardAndTheScoreReturnsWhenItEnds)
{
    build();
    // The preview gets a score of its own, so composing it does not write into the score being
    // edited.
    Score previewScore;
    auto* package = assets.current;
    kernel.previewPackage (package, section (100, ScorePartType::Climax, 0), previewScore);
    EXPECT_TRUE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::score));

    // From here both slots are marked as playing, and the kernel has to choose which one is heard.
    kernel.setPlaying (AudioKernel::Slot::score, true);
    auto& preview = *kernel.getSong (AudioKernel::Slot::preview);
    EXPECT_EQ (preview.getLength(), 8u * 44100u); // the pre-listen file's length

    // Renders one stereo block straight from a song as the reference. The position is a copy, so
    // the position held by the kernel does not move.
    const auto expectedBlock = [] (const Song& song, int position)
    {
        std::vector<std::vector<float>> data (2, std::vector<float> (256));
        float* pointers[] = { data[0].data(), data[1].data() };
        bool finished = false;
        song.process (pointers, 2, 256, 0, false, position, finished);
        return data;
    };

    std::vector<std::vector<float>> out (2, std::vector<float> (256));
    float* pointers[] = { out[0].data(), out[1].data() };

    // The slots stand at different places, so output taken from the wrong song or the wrong
    // position would not match.
    kernel.setPosition (AudioKernel::Slot::score, 44100);
    kernel.setPosition (AudioKernel::Slot::preview, 1000);
    auto expected = expectedBlock (preview, 1000);
    kernel.renderBlock (pointers, 2, 256);
    EXPECT_EQ (out, expected);

    // The preview's last block: its flag clears and the score is heard again.
    kernel.setPosition (AudioKernel::Slot::preview, static_cast<int> (preview.getLength()) - 100);
    kernel.renderBlock (pointers, 2, 256);
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_TRUE (kernel.isPlaying (AudioKernel::Slot::score));

    // The score position is read rather than assumed, and read before rendering, because
    // renderBlock moves it on.
    expected = expectedBlock (scoreSong(), kernel.getPosition (AudioKernel::Slot::score));
    kernel.renderBlock (pointers, 2, 256);
    EXPECT_EQ (out, expected);
}

TEST_F (KernelTest, AComposedPreviewBeforeAnyScoreSongReportsNothingAndTogglesOff)
{
    auto* package = assets.current;
    package->preview.reset(); // no pre-listen file: 32 beats are composed
    Score previewScore;
    const auto marker = section (100, ScorePartType::Climax, 0);

    // The delegate fails on a report that comes without a score song, so a preview that reported
    // here would be caught twice.
    kernel.previewPackage (package, marker, previewScore);
    EXPECT_TRUE (delegate.reports.empty());
    EXPECT_TRUE (kernel.isPlaying (AudioKernel::Slot::preview));
    // 32 beats at 120 bpm last 16 s, which is 705600 samples.
    EXPECT_EQ (kernel.getSong (AudioKernel::Slot::preview)->getLength(), 16u * 44100u);
    EXPECT_EQ (previewScore.parts.size(), 1u);
    EXPECT_EQ (kernel.getPreviewedPackage(), package);

    // Previewing the package that is already playing stops it and forgets it, so the same call
    // serves as start and stop.
    kernel.previewPackage (package, marker, previewScore);
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_EQ (kernel.getPreviewedPackage(), nullptr);
}

TEST_F (KernelTest, ARateChangeDropsThePreview)
{
    Score previewScore;
    kernel.previewPackage (assets.current, section (100, ScorePartType::Climax, 0), previewScore);
    // An empty result means that there is no time to restore, not that nothing changed: the
    // preview rendered at the old rate is dropped all the same.
    EXPECT_EQ (kernel.prepareToPlay (4, 48000.0), std::nullopt); // no score song: nothing to restore

    EXPECT_EQ (kernel.getSong (AudioKernel::Slot::preview), nullptr);
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_EQ (kernel.getNumChannels(), 4u);
}

TEST_F (KernelTest, TheDeviceCallbackAllocatesNothing)
{
    build();
    Score previewScore;
    kernel.previewPackage (assets.current, section (100, ScorePartType::Climax, 0), previewScore);
    // Both slots play, so the choice between them is covered by the count as well.
    kernel.setPlaying (AudioKernel::Slot::score, true);
    std::vector<std::vector<float>> out (3, std::vector<float> (8192));
    float* pointers[] = { out[0].data(), out[1].data(), out[2].data() };

    // Created after the buffers, so the count covers just the two render calls. The large block
    // comes first, so that a buffer grown on demand would be caught.
    const AllocationCounter counter;
    kernel.renderBlock (pointers, 3, 8192);
    kernel.renderBlock (pointers, 3, 64);
    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (KernelTest, RebuildsWhileTheDeviceThreadPlaysAreSafe)
{
    const auto source = folder.getChildFile ("extracted.wav");
    ASSERT_TRUE (writeWav (source, { std::vector<float> (4410, 0.25f) }, 44100.0));
    kernel.setSourceAudioFile (source);
    build (HistoryEvent::None, 8.0);
    kernel.setPlaying (AudioKernel::Slot::score, true);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };

    // Stands in for the audio device and renders without pause. No ASSERT may return from the test
    // before join(), because destroying a std::thread that is still joinable ends the program.
    std::thread device ([&]
    {
        std::vector<std::vector<float>> out (2, std::vector<float> (512));
        float* pointers[] = { out[0].data(), out[1].data() };

        // A do loop renders at least one block even if the main thread finishes its rounds first,
        // so the final check does not depend on scheduling.
        do
        {
            kernel.renderBlock (pointers, 2, 512);
            ++blocks;

            // Blocks are rendered faster than real time, so the song can end within a round;
            // rewinding lets the next play press start it again.
            if (! kernel.isPlaying (AudioKernel::Slot::score))
                kernel.setPosition (AudioKernel::Slot::score, 0);
        } while (! done.load());
    });

    for (int round = 0; round < 6; ++round)
    {
        kernel.setPlaying (AudioKernel::Slot::score, true);
        // Alternating between bars 1 and 2 makes each round a real move. 8 s at 120 bpm is four
        // bars, so both places lie inside the song.
        markers[1].scoreTime = ScoreTime (round % 2 == 0 ? 1 : 2, 0);
        kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection);
        kernel.reshufflePart (assets, markers, 2, HistoryEvent::Reshuffle);
        // Changes the gain while the other thread may be reading it through the pointer held by
        // the track.
        scoreSettings.gain.store (round % 2 == 0 ? -6.0f : 0.0f);
        build (HistoryEvent::None, 8.0);
        kernel.setScoreLength (7.0);
        kernel.loadSourceAudio();
    }

    // The device thread uses the kernel, so it has to be stopped and joined before the fixture is
    // torn down.
    done.store (true);
    device.join();
    EXPECT_GT (blocks.load(), 0);
}

TEST_F (KernelTest, ASeekWithAPlayPressDuringTheLastBlockIsNeverLost)
{
    // Three blocks of 512: the third passes the end, so a third of the playing time is the last block.
    build (HistoryEvent::None, 1024.0 / 44100.0);
    const auto length = static_cast<int> (scoreSong().getLength());
    // Makes sure the conversion from seconds gives exactly two blocks, which the timing below
    // relies on. It stands before the thread starts, where leaving early is still allowed.
    ASSERT_EQ (length, 1024);

    std::atomic<bool> done { false };
    std::thread device ([&]
    {
        std::vector<std::vector<float>> out (2, std::vector<float> (512));
        float* pointers[] = { out[0].data(), out[1].data() };

        while (! done.load())
        {
            kernel.renderBlock (pointers, 2, 512);

            if (! kernel.isPlaying (AudioKernel::Slot::score))
                std::this_thread::yield();
        }
    });

    // The loop stops at the first loss, and the number of rounds run by then is printed with the
    // failure.
    int lost = 0, rounds = 0;

    for (int round = 0; round < 2000 && lost == 0; ++round, ++rounds)
    {
        kernel.setPosition (AudioKernel::Slot::score, 0);
        kernel.setPlaying (AudioKernel::Slot::score, true);

        // Delays the second seek by 0 to 1920 steps depending on the round, so that it falls at
        // varying moments of playback. The volatile counter keeps the empty loop from being
        // optimised away.
        for (volatile int spin = 0; spin < (round % 97) * 20; ++spin)
        {
        }

        // Back to the start while it plays, perhaps while its last block renders.
        kernel.setPosition (AudioKernel::Slot::score, 0);
        kernel.setPlaying (AudioKernel::Slot::score, true);

        // Once stopped nothing moves the position: it must have passed the end.
        while (kernel.isPlaying (AudioKernel::Slot::score))
            std::this_thread::yield();

        // If the block that reached the end cleared the playing flag after the seek, playback
        // stops near the start, say at 0 or 512, and the play press was lost. A normal stop leaves
        // the position beyond 1024.
        if (kernel.getPosition (AudioKernel::Slot::score) <= length)
            ++lost;
    }

    done.store (true);
    device.join();
    EXPECT_EQ (lost, 0) << rounds;
}
