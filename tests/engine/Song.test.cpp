/*
 * Checks Song from rendering to playback. Calling init sets the channels and the sample rate, make
 * renders a score's events into track 0, loadAudioFile fills track 1 from a file, and process
 * mixes the two into the caller's buffers. The render tests put synthetic samples through make and
 * read positions back from track 0, where the result has been normalised to a peak of 1. The
 * playback tests fill both tracks with ones, so an output sample is simply the sum of the gains.
 * The last tests cover which part names a section may use.
 */
#include "AllocationCounter.h"
#include "TemporaryFolder.h"
#include "WavFixture.h"

#include "engine/Package.h"
#include "engine/Score.h"
#include "engine/Song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <utility>

namespace
{
/** At 1000 Hz and 60 bpm one beat is 1000 samples, so positions read directly in beats. */
constexpr double songRate = 1000.0;
constexpr size_t beat = 1000;

struct Report
{
    unsigned long track;
    HistoryEvent event;
    bool operator== (const Report& other) const { return track == other.track && event == other.event; }
};

// Keeps the reports in order, so a test can compare the whole list and notice a missing or
// repeated one.
struct RecordingSongDelegate : SongDelegate
{
    void didUpdateBuffers (unsigned long track, HistoryEvent event) override { reports.push_back ({ track, event }); }
    std::vector<Report> reports;
};

std::vector<float> dc (float value, size_t length)
{
    return std::vector<float> (length, value);
}

/** (i + 1) / length: every sample shows where it was read from, and the peak is exactly 1. */
std::vector<float> ramp (size_t length)
{
    std::vector<float> values (length);

    for (size_t i = 0; i < length; ++i)
        values[i] = static_cast<float> (i + 1) / static_cast<float> (length);

    return values;
}

class RenderTest : public ::testing::Test
{
protected:
    RenderTest() : package (nlohmann::json { { "id", 1 }, { "tempo", 60 } }) {}

    /** A decoded sample of the given channels at 1000 Hz and 60 bpm. */
    AudioFile& sample (std::vector<std::vector<float>> channels, SampleType type = SampleType::Event)
    {
        // Events store the address of a sample. A deque keeps its elements in place when it grows
        // at the end, so references handed out earlier stay valid while more samples are added.
        auto& file = files.emplace_back ("s" + std::to_string (files.size()) + ".wav");
        file.type = type;
        file.sampleRate = songRate;
        file.tempo = 60.0;
        file.hasAnalytics = true;
        // The first channel gives the length for the whole buffer, so callers pass channels of
        // equal length.
        file.buffer.length = channels.front().size();
        file.lengthInSamples = file.buffer.length;
        file.buffer.resizeArray (channels.size());

        for (size_t c = 0; c < channels.size(); ++c)
            std::copy (channels[c].begin(), channels[c].end(), file.buffer.channels[c]);

        // No file of this name exists. Marking the sample as decoded makes the render use the
        // buffer filled here instead of trying to read one.
        file.isDecoded = true;
        return file;
    }

    AudioFile& loop (std::vector<float> values, double loopInBeats, double loopOutBeats)
    {
        auto& file = sample ({ std::move (values) }, SampleType::Loop);
        // The positions go into the fraction field, which takes any number of beats, so 1.5 means
        // sample 1500 at this rate.
        file.loopIn = ScoreTime (0, 0, loopInBeats);
        file.loopOut = ScoreTime (0, 0, loopOutBeats);
        return file;
    }

    static ScoreEvent event (AudioFile& file, int32_t startBeat, double lengthBeats, double fadeBeats = 0.0, float rectifier = 0.0f)
    {
        return { ScoreTime::fromWholeBeats (startBeat), ScoreTime (0, 0, lengthBeats), &file, ScoreTime (0, 0, fadeBeats), rectifier };
    }

    /** Renders the events into a song of the given length. */
    Song& render (std::vector<ScoreEvent> events, double seconds = 10.0, size_t channels = 2, Package* withPackage = nullptr)
    {
        score.events = std::move (events);
        // The final false keeps the stored events instead of composing new ones. With the default
        // of ten seconds the song's closing fade begins at sample 8000, so tests that check levels
        // keep their events before it.
        song.init (channels, songRate, withPackage != nullptr ? withPackage : &package);
        song.make (withPackage != nullptr ? withPackage : &package, seconds, {}, &score, HistoryEvent::MoveSection, false);
        return song;
    }

    float at (size_t index, size_t channel = 0) const { return song.getTrack (0).getChannels()[channel][index]; }

    Package package;
    std::deque<AudioFile> files;
    Score score;
    RecordingSongDelegate delegate;
    Song song { &delegate };
};
} // namespace

//==============================================================================
TEST (Song, LengthIsTheCeilingOfRateTimesSeconds)
{
    // A partial sample counts as a whole one: 44100 * 10.00001 is 441000.441, which gives 441001.
    const std::pair<double, size_t> cases[] = { { 10.0, 441000 }, { 10.00001, 441001 }, { 0.5, 22050 } };

    for (const auto& [seconds, expected] : cases)
    {
        Song song (nullptr);
        song.init (2, 44100.0, nullptr);
        song.setLength (seconds);
        EXPECT_EQ (song.getLength(), expected) << seconds;
        EXPECT_EQ (song.getTrack (0).getLength(), expected);
        EXPECT_EQ (song.getTrack (1).getLength(), expected);
    }
}

TEST (Song, ZeroSecondsReportsTrackZeroOnceWithTheEvent)
{
    RecordingSongDelegate delegate;
    Song song (&delegate);
    Package package (nlohmann::json { { "tempo", 120 } });
    Score score;
    song.init (2, 44100.0, &package);
    // The last argument asks for a new composition, yet with no length nothing is composed and no
    // controller is created. The delegate must still hear of it, exactly once, or a listener would
    // wait for an update that never comes.
    song.make (&package, 0.0, {}, &score, HistoryEvent::Reshuffle, true);

    EXPECT_EQ (song.getLength(), 0u);
    EXPECT_EQ (song.scoreController, nullptr);
    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::Reshuffle } }));
}

TEST (Song, NoPackageOrNoTempoLeavesASilentTrackOfTheRightLengthAndStillReports)
{
    Package noTempo (nlohmann::json { { "tempo", 0 } });

    for (auto* package : { static_cast<Package*> (nullptr), &noTempo })
    {
        RecordingSongDelegate delegate;
        Song song (&delegate);
        Score score;
        song.init (2, 1000.0, package);
        // A marker is passed and composition is requested, but without a tempo beats cannot be
        // turned into samples. The length is still set from the seconds, the score stays without
        // parts, and the track holds zeros.
        song.make (package, 3.0, { TimeMarker {} }, &score, HistoryEvent::SelectAudioTrack, true);

        EXPECT_EQ (song.getLength(), 3000u);
        EXPECT_TRUE (score.parts.empty());
        EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::SelectAudioTrack } }));

        for (size_t i = 0; i < song.getLength(); ++i)
            ASSERT_EQ (song.getTrack (0).getChannels()[0][i], 0.0f);
    }
}

TEST_F (RenderTest, StoredEventsAreRenderedAtTheirPositionAndNormalisedToOne)
{
    auto& mono = sample ({ dc (0.25f, beat) });
    render ({ event (mono, 2, 1.0) });

    EXPECT_TRUE (score.parts.empty()); // nothing was composed
    EXPECT_EQ (delegate.reports, (std::vector<Report> { { 0, HistoryEvent::MoveSection } }));

    // A mono sample feeds every channel of the song.
    for (size_t c = 0; c < 2; ++c)
    {
        // The checks sit on both sides of each edge: the event covers samples 2000 to 2999 and
        // nothing outside. Its level of 0.25 comes out as 1 because it is the loudest in the song.
        EXPECT_EQ (at (2 * beat - 1, c), 0.0f);
        EXPECT_FLOAT_EQ (at (2 * beat, c), 1.0f);
        EXPECT_FLOAT_EQ (at (3 * beat - 1, c), 1.0f);
        EXPECT_EQ (at (3 * beat, c), 0.0f);
    }
}

TEST_F (RenderTest, ALoopPlaysToItsEndThenRepeatsFromLoopInUntilTheEventIsFull)
{
    const auto values = ramp (2 * beat);
    auto& file = loop (values, 1.0, 2.0);
    render ({ event (file, 0, 5.5) });

    // The first pass plays samples 0 to 1999, then 1000 to 1999 repeats. Position 4500 is 2500
    // past the first pass, which is 500 into a repeat, so it reads sample 1500.
    const std::pair<size_t, float> cases[] = {
        { 0, values[0] },                 { 1999, values[1999] }, // first pass from the start
        { 2000, values[1000] },           { 2999, values[1999] }, // second pass from loop-in
        { 3000, values[1000] },           { 4500, values[1500] }, // and again
        { 5000, values[1000] },           { 5499, values[1499] }, // cut at the event's end
        { 5500, 0.0f },
    };

    for (const auto& [index, expected] : cases)
        EXPECT_FLOAT_EQ (at (index), expected) << index;
}

TEST_F (RenderTest, AOneShotPlaysOnceAndIsCutAtTheEventsEnd)
{
    const auto values = ramp (2 * beat);
    auto& longer = sample ({ values });
    auto& cut = sample ({ values });
    // The first event lasts 3000 samples but its sample only 2000, so the rest is silent instead
    // of repeating. The second lasts 500 and cuts the same material short.
    render ({ event (longer, 0, 3.0), event (cut, 4, 0.5) });

    EXPECT_FLOAT_EQ (at (1999), 1.0f);
    EXPECT_EQ (at (2000), 0.0f);
    EXPECT_FLOAT_EQ (at (4000 + 499), values[499]);
    EXPECT_EQ (at (4000 + 500), 0.0f);
}

TEST_F (RenderTest, TheTempoRatioResamplesTheSample)
{
    struct Case
    {
        double sampleTempo;
        size_t readStep;
        size_t playedLength;
    };

    // 30 bpm in a 60 bpm song is read twice as fast; tempo 0 keeps the sample's own speed.
    for (const auto& [sampleTempo, readStep, playedLength] : { Case { 30.0, 2, 1000 }, Case { 0.0, 1, 2000 }, Case { 60.0, 1, 2000 } })
    {
        // The events left from the previous round still point to the samples destroyed here. They
        // are replaced before the new song reads the score.
        files.clear();
        auto& file = sample ({ ramp (2 * beat) });
        file.tempo = sampleTempo;
        const auto values = ramp (2 * beat);
        // At double speed the last sample read is index 1998 and not 1999, so the peak is slightly
        // under 1 and the expected values are divided by it, as normalisation does.
        const auto peak = values[(playedLength - 1) * readStep];
        Song fresh (nullptr);
        score.events = { event (file, 0, 4.0) };
        fresh.init (1, songRate, &package);
        fresh.make (&package, 10.0, {}, &score, HistoryEvent::None, false);

        for (const size_t i : { size_t (0), size_t (10), playedLength - 1 })
            EXPECT_FLOAT_EQ (fresh.getTrack (0).getChannels()[0][i], values[i * readStep] / peak) << sampleTempo << " " << i;

        EXPECT_EQ (fresh.getTrack (0).getChannels()[0][playedLength], 0.0f) << sampleTempo;
    }
}

TEST_F (RenderTest, SampleGainAndRectifierAddInDecibels)
{
    auto& loud = sample ({ dc (1.0f, beat) });
    auto& quiet = sample ({ dc (1.0f, beat) });
    quiet.gain = -6.0f;
    // The loud event holds the peak at 1, so normalisation leaves the other one at its real level:
    // -6 - 7.5 = -13.5 dB, a factor of about 0.211.
    render ({ event (loud, 0, 1.0), event (quiet, 3, 1.0, 0.0, -7.5f) });

    EXPECT_FLOAT_EQ (at (500), 1.0f);
    EXPECT_NEAR (at (3500), std::pow (10.0, -13.5 / 20.0), 1.0e-6);
}

TEST_F (RenderTest, TheFadeOutFallsAlongTheSquaredRamp)
{
    auto& file = sample ({ dc (1.0f, 2 * beat) });
    render ({ event (file, 0, 2.0, 1.0) });

    // The fade covers the last of the two beats. Halfway through it the ramp is 0.5 and the level
    // 0.25, and at its last sample the level is about one millionth.
    for (const size_t i : { size_t (0), size_t (250), size_t (500), size_t (999) })
    {
        const auto x = 1.0 - static_cast<double> (i) / 1000.0;
        EXPECT_NEAR (at (beat + i), x * x, 1.0e-6) << i;
    }

    EXPECT_FLOAT_EQ (at (beat - 1), 1.0f);
}

TEST_F (RenderTest, TheLastTwoBeatsFadeToSilence)
{
    auto& file = sample ({ dc (1.0f, 4 * beat) });
    // The song is exactly as long as the event, and the event has no fade of its own, so the fall
    // over samples 2000 to 3999 comes from the song's own ending.
    render ({ event (file, 0, 4.0) }, 4.0);

    EXPECT_FLOAT_EQ (at (2 * beat - 1), 1.0f);

    for (const size_t i : { size_t (0), size_t (1000), size_t (1999) })
    {
        const auto x = 1.0 - static_cast<double> (i) / 2000.0;
        EXPECT_NEAR (at (2 * beat + i), x * x, 1.0e-6) << i;
    }
}

TEST_F (RenderTest, NormalisationScalesByTheLargestMagnitudeSoNothingPassesMinusOne)
{
    auto values = dc (0.1f, beat);
    // The largest value is 0.1 but the largest magnitude is 0.9. Scaling by the value alone would
    // multiply by 10 and push the second half to -9.
    std::fill (values.begin() + 500, values.end(), -0.9f);
    render ({ event (sample ({ values }), 0, 1.0) });

    EXPECT_FLOAT_EQ (at (750), -1.0f);
    EXPECT_NEAR (at (250), 0.1 / 0.9, 1.0e-6);
}

TEST_F (RenderTest, BadLoopPointsEndTheRepetitionAndStayInsideTheSample)
{
    struct Case
    {
        const char* name;
        double loopIn, loopOut;
        size_t expectedSource[4]; // 1 + source index read at event positions 0, 1999, 2000, 2500; 0 = silence
        size_t peakIndex;         // the loudest source sample played, which normalisation makes 1
    };

    // A loop-out beyond the sample is held to its end, so position 2500 reads index 500 of the
    // second pass. A loop-out of 0 means the end of the sample. When loop-in is not before the end
    // of the loop, the first pass still plays up to that end and silence follows, because a repeat
    // without length could never fill the event.
    const Case cases[] = {
        { "loop-out past the sample's end", 0.0, 5.0, { 1, 2000, 1, 501 }, 1999 },
        { "loop-in after loop-out", 1.5, 1.0, { 1, 0, 0, 0 }, 999 },
        { "loop-in past the sample's end", 3.0, 0.0, { 1, 2000, 0, 0 }, 1999 },
        { "loop-in equal to loop-out", 1.0, 1.0, { 1, 0, 0, 0 }, 999 },
    };

    const auto values = ramp (2 * beat);

    for (const auto& c : cases)
    {
        files.clear();
        Song fresh (nullptr);
        score.events = { event (loop (values, c.loopIn, c.loopOut), 0, 6.0) };
        fresh.init (1, songRate, &package);
        fresh.make (&package, 10.0, {}, &score, HistoryEvent::None, false);

        const size_t positions[] = { 0, 1999, 2000, 2500 };

        for (size_t k = 0; k < 4; ++k)
        {
            // The table stores the index plus one, which leaves 0 free to mean silence, so one is
            // taken off before the lookup.
            const auto source = c.expectedSource[k];
            const auto expected = source == 0 ? 0.0f : values[source - 1] / values[c.peakIndex];
            EXPECT_FLOAT_EQ (fresh.getTrack (0).getChannels()[0][positions[k]], expected) << c.name << " at " << positions[k];
        }
    }
}

TEST_F (RenderTest, SamplesAreDecodedFromTheFileAtFirstRenderAndRetriedWhenUnreadable)
{
    TemporaryFolder folder;
    const auto wav = folder.getChildFile ("late.wav");
    auto& file = files.emplace_back ("late.wav");
    file.path = wav.getFullPathName().toStdString();
    file.sampleRate = songRate;
    file.lengthInSamples = 99999; // recorded wrongly: the file decides
    file.hasAnalytics = true;

    // The file has not been written yet. The render goes on with silence, and isDecoded must stay
    // false or the later render would not try again.
    render ({ event (file, 1, 2.0) });
    EXPECT_FALSE (file.isDecoded);
    EXPECT_EQ (at (beat + 10), 0.0f);

    ASSERT_TRUE (writeWav (wav, { dc (0.5f, 500) }, songRate));
    Song again (nullptr);
    score.events = { event (file, 1, 2.0) };
    again.init (2, songRate, &package);
    again.make (&package, 10.0, {}, &score, HistoryEvent::None, false);

    EXPECT_TRUE (file.isDecoded);
    // The length comes from the 500 samples in the file and replaces the recorded 99999. Relying
    // on the recorded value would read far beyond the decoded data.
    EXPECT_EQ (file.buffer.length, 500u);
    EXPECT_EQ (file.buffer.numChannels, 1u);

    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_FLOAT_EQ (again.getTrack (0).getChannels()[c][beat + 499], 1.0f);
        EXPECT_EQ (again.getTrack (0).getChannels()[c][beat + 500], 0.0f);
    }
}

TEST_F (RenderTest, EventsSharingASampleEachPlayItAsFarAsTheirOwnLengthGainAndFade)
{
    // The short event comes first: the longer one must still find the whole loop.
    const auto values = ramp (2 * beat);
    auto& file = loop (values, 1.0, 2.0);
    // Three events share one sample but differ in length, gain and fade, so none of them may leave
    // its cut or its level in the shared buffer. The song lasts twelve seconds to move its closing
    // fade to sample 10000, behind the last event, which ends at 9500.
    render ({ event (file, 0, 1.0, 0.0, -6.0f), event (file, 3, 5.5, 1.0), event (file, 9, 0.5) }, 12.0);

    const auto quieter = static_cast<float> (std::pow (10.0, -6.0 / 20.0));
    const auto faded = [] (size_t i) { return static_cast<float> (std::pow (1.0 - static_cast<double> (i) / 1000.0, 2.0)); };

    // The second event lasts 5500 samples with a fade over the last 1000. Position 4999 is
    // therefore 499 into the fade, at about 0.251 of the level, and reads the last sample of the
    // loop.
    const std::pair<size_t, float> cases[] = {
        { 999, values[999] * quieter },      { 1000, 0.0f },                       // cut after one beat
        { 3000 + 1999, values[1999] },       { 3000 + 2000, values[1000] },       // second pass from loop-in
        { 3000 + 4500, values[1500] },       { 3000 + 4999, values[1999] * faded (499) },
        { 3000 + 5499, values[1499] * faded (999) }, { 3000 + 5500, 0.0f },
        { 9000 + 499, values[499] },         { 9000 + 500, 0.0f },
    };

    for (const auto& [index, expected] : cases)
        EXPECT_NEAR (at (index), expected, 1.0e-6) << index;
}

TEST_F (RenderTest, AnUnreadableSampleIsTriedOncePerRenderHoweverManyEventsPlayIt)
{
    auto& file = files.emplace_back ("missing.wav");
    file.path = "/nonexistent/missing.wav";
    file.hasAnalytics = true;
    std::vector<ScoreEvent> events;

    // The start beats repeat after eight, so many events overlap. They all lead to the same
    // missing file.
    for (int32_t i = 0; i < 50; ++i)
        events.push_back (event (file, i % 8, 1.0));

    testing::internal::CaptureStderr();
    render (events);
    const auto errors = testing::internal::GetCapturedStderr();

    // One line on the error stream stands for one attempt to read the file, so a line per event
    // would show up here as 50.
    EXPECT_EQ (juce::StringArray::fromLines (juce::String (errors).trim()).size(), 1) << errors;
}

TEST_F (RenderTest, AnEventFarLongerThanTheSongAllocatesNoMoreThanTheSong)
{
    // 1000 bars with a fade of as long: four million samples, against a song of 10 000.
    auto& file = loop (dc (1.0f, beat), 0.0, 1.0);
    const auto bars = ScoreTime (1000, 0);
    // The event starts at beat 1 and lasts 4000 beats, so working memory sized by the event would
    // take 400 times the song's samples.
    score.events = { { ScoreTime (0, 1), bars, &file, bars, 0.0f } };
    song.init (1, songRate, &package);

    // Counting starts after init and covers the render alone. The largest single block may hold
    // 10000 floats, which is one channel of the song.
    const AllocationCounter counter;
    song.make (&package, 10.0, {}, &score, HistoryEvent::None, false);
    EXPECT_LE (counter.getLargestSize(), 10000 * sizeof (float));

    // The fade runs over the whole event: only its first samples fall inside the song.
    const auto fade = [] (size_t i) { return std::pow (1.0 - static_cast<double> (i) / 4.0e6, 2.0); };

    // The last position, 1000 + 6999 = 7999, is the final sample before the song's own fade over
    // its last two beats, which would otherwise alter the level.
    for (const size_t i : { size_t (0), size_t (3000), size_t (6999) })
        EXPECT_NEAR (at (beat + i), fade (i), 1.0e-5) << i;

    EXPECT_EQ (at (beat - 1), 0.0f);
}

//==============================================================================
TEST (SongFile, LoadAudioFileResamplesOverExactlyTheSongsLengthAndHoldsTheLastValue)
{
    TemporaryFolder folder;
    const auto wav = folder.getChildFile ("source.wav");
    std::vector<float> left (100), right (100, -0.5f);

    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<float> (i) / 128.0f;

    ASSERT_TRUE (writeWav (wav, { left, right }, 500.0));

    Song song (nullptr);
    song.init (2, 1000.0, nullptr);
    song.setLength (0.3);
    song.loadAudioFile (wav);
    const auto* const* track = song.getTrack (1).getChannels();

    constexpr float pcmStep = 1.0f / 32768.0f; // the file holds 16-bit samples

    // The song runs at twice the rate of the file, so frame 10 reads source frame 5 and frame 11
    // lies halfway between 5 and 6. The file covers only 200 of the 300 frames, and the rest
    // repeats its last value.
    EXPECT_NEAR (track[0][10], left[5], pcmStep);
    EXPECT_NEAR (track[0][11], (left[5] + left[6]) / 2.0f, pcmStep);
    EXPECT_NEAR (track[0][299], left[99], pcmStep);
    EXPECT_NEAR (track[1][150], -0.5f, pcmStep);

    song.loadAudioFile (folder.getChildFile ("missing.wav"));
    // A file that cannot be read must clear the track, or the previous recording would go on
    // playing under the new choice.
    EXPECT_EQ (song.getTrack (1).getChannels()[0][10], 0.0f);
}

TEST (SongFile, AWholeSongFileIsReadInBlocksIntoTheTrackWithoutBeingHeldWhole)
{
    // A slow ramp at 48 kHz, longer than many blocks, into a song at 44.1 kHz that outlasts it:
    // interpolating a straight line gives the line, so every frame shows where it was read.
    TemporaryFolder folder;
    const auto wav = folder.getChildFile ("source.wav");
    constexpr size_t fileFrames = 600000;
    std::vector<float> left (fileFrames), right (fileFrames);

    for (size_t i = 0; i < fileFrames; ++i)
    {
        left[i] = static_cast<float> (i) / static_cast<float> (fileFrames);
        right[i] = -left[i];
    }

    ASSERT_TRUE (writeWav (wav, { left, right }, 48000.0));

    Song song (nullptr);
    song.init (2, 44100.0, nullptr);
    song.setLength (14.0);

    const AllocationCounter counter;
    song.loadAudioFile (wav);
    // The limit is a quarter of the memory that one channel of the file would need, so decoding
    // the file in one piece fails the test.
    EXPECT_LT (counter.getLargestSize(), fileFrames * sizeof (float) / 4);

    const auto* const* track = song.getTrack (1).getChannels();
    const auto lastValue = left.back();
    // Wrong frames are counted and checked once, so a failure prints one number and not a message
    // for each of the 617400 frames.
    size_t wrong = 0;

    for (size_t i = 0; i < song.getLength(); ++i)
    {
        // The file lasts 12.5 seconds and the song 14, so the expected line stops rising at the
        // file's last value and stays there.
        const auto expected = std::min (static_cast<float> (static_cast<double> (i) * 48000.0 / 44100.0) / static_cast<float> (fileFrames), lastValue);
        wrong += std::abs (track[0][i] - expected) > 3.0f / 32768.0f || std::abs (track[1][i] + expected) > 3.0f / 32768.0f;
    }

    EXPECT_EQ (wrong, 0u);
}

//==============================================================================
namespace
{
/** A song of the given length whose two tracks hold 1.0 on every channel. */
std::unique_ptr<Song> constantSong (size_t channels, double seconds)
{
    auto song = std::make_unique<Song> (nullptr);
    song->init (channels, 1000.0, nullptr);
    song->setLength (seconds);

    for (size_t t = 0; t < song->getNumTracks(); ++t)
        for (size_t c = 0; c < channels; ++c)
            std::fill (song->getTrack (t).getChannels()[c], song->getTrack (t).getChannels()[c] + song->getLength(), 1.0f);

    return song;
}

struct Block
{
    // The fill value 7 is one that the mix does not produce in these tests, so finding it again
    // proves that a sample was not written. The pointers lead into data, so a copy of a Block
    // would still write to the original.
    explicit Block (size_t channels, size_t samples) : data (channels, std::vector<float> (samples, 7.0f))
    {
        for (auto& channel : data)
            pointers.push_back (channel.data());
    }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};
} // namespace

TEST (SongProcess, TrackGainsAddOwnAndSettingsGainWithSilenceAtMinusSixty)
{
    struct Case
    {
        float musicSettings, sourceSettings;
        double expected;
    };

    // Track 0 has a gain of -3 dB of its own and track 1 has 0 dB, and the settings are added in
    // decibels. A sum of exactly -60 counts as silence and not as a factor of 0.001, while -59.9
    // is still heard. The two tracks are then added as linear levels, without a limit at 1.
    const Case cases[] = {
        { 0.0f, -60.0f, std::pow (10.0, -3.0 / 20.0) },                               // music at its own -3 dB, video silent
        { -57.0f, -60.0f, 0.0 },                                                       // -3 - 57 = -60: silent
        { -56.9f, -60.0f, std::pow (10.0, -59.9 / 20.0) },                             // just above
        { -57.0f, -59.0f, std::pow (10.0, -59.0 / 20.0) },                             // the video alone at -59 dB
        { 0.0f, 0.0f, std::pow (10.0, -3.0 / 20.0) + 1.0 },
    };

    for (const auto& c : cases)
    {
        auto song = constantSong (2, 1.0);
        std::atomic<float> music { c.musicSettings }, source { c.sourceSettings };
        // The track keeps only a pointer to the setting, so the atomic has to live at least as
        // long as playback uses it.
        song->getTrack (0).settingsGain = &music;
        song->getTrack (1).settingsGain = &source;
        Block block (2, 64);
        int position = 0;
        // Starting from true shows that process writes the flag itself and does not merely leave
        // it alone.
        bool finished = true;
        song->process (block.pointers.data(), 2, 64, 0, false, position, finished);

        EXPECT_NEAR (block.data[1][63], c.expected, 1.0e-6) << c.musicSettings << " " << c.sourceSettings;
        EXPECT_EQ (position, 64);
        EXPECT_FALSE (finished);
    }
}

TEST (SongProcess, FinishedIsSetOnceThePositionPassesTheLength)
{
    auto song = constantSong (2, 1.0);
    Block block (2, 100);
    int position = 900;
    bool finished = true;

    // This block ends exactly on the last sample. The position equals the length but has not
    // passed it, so the song counts as finished only with the next block.
    song->process (block.pointers.data(), 2, 100, 0, false, position, finished);
    EXPECT_EQ (position, 1000);
    EXPECT_FALSE (finished);

    song->process (block.pointers.data(), 2, 100, 0, false, position, finished);
    EXPECT_EQ (position, 1100);
    EXPECT_TRUE (finished);
    EXPECT_EQ (block.data[0][0], 0.0f); // past the end: silence, not stale data
}

TEST (SongProcess, AnyBlockSizeAndChannelCountIsSafe)
{
    auto song = constantSong (2, 6.0);
    Block block (4, 10000);
    int position = 0;
    bool finished = false;
    song->process (block.pointers.data(), 4, 10000, 0, false, position, finished);

    // Without a settings pointer a track plays at its own gain alone, so the sum is 0.708 + 1.
    const auto gain = static_cast<float> (std::pow (10.0, -3.0 / 20.0)) + 1.0f;

    // The block has two channels more than the song and runs 4000 samples past its end. Both
    // surpluses must be filled with zeros, since the buffer arrives holding other data.
    for (size_t c = 0; c < 4; ++c)
    {
        EXPECT_FLOAT_EQ (block.data[c][0], c < 2 ? gain : 0.0f) << c;
        EXPECT_FLOAT_EQ (block.data[c][5999], c < 2 ? gain : 0.0f) << c;
        EXPECT_EQ (block.data[c][6000], 0.0f) << c;
        EXPECT_EQ (block.data[c][9999], 0.0f) << c;
    }

    EXPECT_EQ (position, 10000);
    EXPECT_TRUE (finished);
}

TEST (SongProcess, FirstTrackOnlyRendersTheMusicAtItsOwnGainFromStartSample)
{
    auto song = constantSong (2, 1.0);
    std::atomic<float> music { -20.0f };
    song->getTrack (0).settingsGain = &music;
    Block block (2, 1100);
    int position = 123;
    bool finished = true;
    // In this mode startSample is both the place in the song and the place in the buffer, so 900
    // plus 200 samples needs a buffer of 1100. The song ends at 1000, which leaves the second half
    // silent. The settings gain of -20 dB is ignored, and position and finished keep the values
    // they came with.
    song->process (block.pointers.data(), 2, 200, 900, true, position, finished);

    EXPECT_EQ (block.data[0][899], 7.0f); // before startSample: untouched
    EXPECT_NEAR (block.data[0][900], std::pow (10.0, -3.0 / 20.0), 1.0e-6);
    EXPECT_EQ (block.data[0][1000], 0.0f);
    EXPECT_EQ (position, 123);
    EXPECT_TRUE (finished);

    // The same samples into a buffer of the block's own size.
    Block small (2, 201);
    // This variant still reads the song from sample 900 but writes from the start of the buffer.
    // The 201st sample is there only to show a write past the block.
    song->renderFirstTrack (small.pointers.data(), 2, 200, 900);
    for (size_t c = 0; c < 2; ++c)
    {
        EXPECT_EQ (std::vector<float> (small.data[c].begin(), small.data[c].begin() + 200),
                   std::vector<float> (block.data[c].begin() + 900, block.data[c].begin() + 1100));
        EXPECT_EQ (small.data[c][200], 7.0f) << "past the block: untouched";
    }
}

TEST (SongProcess, AllocatesNothing)
{
    auto song = constantSong (2, 1.0);
    Block block (4, 5000);
    int position = 0;
    bool finished = false;

    // The counter is created after the song and the buffers, so it sees only what process itself
    // does. The first block has extra channels and outlasts the song, which brings the zero
    // filling under the check as well.
    const AllocationCounter counter;
    song->process (block.pointers.data(), 4, 5000, 0, false, position, finished);
    song->process (block.pointers.data(), 4, 512, 0, true, position, finished);
    EXPECT_EQ (counter.getCount(), 0u);
}

//==============================================================================
TEST (SongAllowedParts, LegacyPackagesTakeTheirIntroAndClimaxLists)
{
    std::deque<AudioFile> files;
    const auto chords = [&] (std::vector<std::string> parts)
    {
        auto& file = files.emplace_back();
        file.type = SampleType::Loop;
        file.loopSubType = LoopSubType::Chords;
        file.parts = std::move (parts);
        return &file;
    };

    Package package (nlohmann::json { { "tempo", 120 }, { "introParts", "I" }, { "climaxParts", "C" } });
    package.samples = { chords ({ "I", "A" }), chords ({ "C", "B" }), chords ({ "A", "D" }) };
    using Names = std::vector<std::string>;

    struct Case
    {
        ScorePartType type;
        Names expected;
    };

    // The samples carry five names: I, A, C, B and D. Start and BuildDown take the intro list and
    // Climax its own, while the other sections get what remains, in the order in which the samples
    // first mention the names.
    const Case cases[] = {
        { ScorePartType::Start, { "I" } },
        { ScorePartType::BuildDown, { "I" } },
        { ScorePartType::Climax, { "C" } },
        { ScorePartType::BuildUp, { "A", "B", "D" } }, // all names without the intro and climax lists
        { ScorePartType::Silence, { "A", "B", "D" } },
    };

    Song song (nullptr);
    song.init (2, 44100.0, &package);
    ASSERT_TRUE (song.legacy);

    for (const auto& c : cases)
    {
        TimeMarker marker;
        marker.type = c.type;
        song.checkAllowedParts (&package, &marker);
        EXPECT_EQ (marker.allowedParts, c.expected) << static_cast<int> (c.type);
    }

    // Fewer than four names in all: every section takes all of them.
    package.samples.resize (1);
    song.init (2, 44100.0, &package);
    TimeMarker marker;
    marker.type = ScorePartType::BuildUp;
    song.checkAllowedParts (&package, &marker);
    EXPECT_EQ (marker.allowedParts, (Names { "I", "A" }));
}

TEST (SongAllowedParts, OutsideLegacyModeEverySectionTakesAllNames)
{
    AudioFile drums;
    drums.type = SampleType::Loop;
    drums.loopSubType = LoopSubType::Drums;
    drums.parts = { "X", "Y" };
    Package package (nlohmann::json { { "tempo", 120 }, { "introParts", "I" }, { "climaxParts", "C" } });
    package.samples = { &drums };

    Song song (nullptr);
    // Here init finds a drum loop that carries part names, and the song is not in legacy mode. The
    // names then come from that drum loop, and the climax list of the package has no effect.
    song.init (2, 44100.0, &package);
    TimeMarker marker;
    marker.type = ScorePartType::Climax;
    song.checkAllowedParts (&package, &marker);

    EXPECT_FALSE (song.legacy);
    EXPECT_EQ (marker.allowedParts, (std::vector<std::string> { "X", "Y" }));
}
