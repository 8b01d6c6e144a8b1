/*
 * Checks how computeEvents turns the loops, events and theme of each part into score events with a
 * start, length, fade and gain. Nothing is composed here: Layout creates bare parts at given
 * beats, and a test fills their lists by hand before running computeEvents itself or through
 * only(). A section ends where the next one starts, and the last one ends with the song.
 */
#include "SampleBank.h"
#include "ScriptedRandomSource.h"
#include "engine/Score.h"
#include "engine/ScoreController.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0;
// 60 / 120 is half a second for each beat, and half of 44100 is 22050.
constexpr size_t framesPerBeat = 22050; // at 120 bpm

/** Sections at the given starts (in beats) laid out by a controller at 120 bpm. */
struct Layout
{
    // The default of 60 seconds makes a song of 120 beats, far beyond the starts used here.
    explicit Layout (std::vector<int> starts, double seconds = 60.0, ScorePartType type = ScorePartType::BuildUp)
    {
        for (const auto start : starts)
        {
            TimeMarker marker;
            marker.type = type;
            marker.scoreTime = ScoreTime::fromWholeBeats (start);
            score.parts.emplace_back (marker);
        }

        controller.bpm = 120.0;
        controller.lengthSeconds = seconds;
        controller.score = &score;
    }

    AudioFile* sample (SampleType type, size_t beats, std::vector<size_t> transients = {})
    {
        auto* file = type == SampleType::Loop ? bank.loop (LoopSubType::Chords, -20.0) : bank.event (EventSubType::Crash);
        file->lengthInSamples = beats * framesPerBeat;
        file->sampleRate = rate;
        file->transients = std::move (transients);
        return file;
    }

    // Runs computeEvents first, so the parts must be filled before the call. The reference points
    // into the score's event list and holds until that list changes.
    const ScoreEvent& only()
    {
        controller.computeEvents();
        EXPECT_EQ (score.events.size(), 1u);
        // Gives the caller something valid to read when no event was placed; the failed
        // expectation is then reported without touching the front of an empty list.
        static const ScoreEvent none;
        return score.events.empty() ? none : score.events.front();
    }

    SampleBank bank;
    Score score;
    ScoreController controller;
};

ScoreTime beats (int whole, double fraction = 0.0)
{
    auto time = ScoreTime::fromWholeBeats (whole);
    time.fraction = fraction;
    return time;
}
} // namespace

TEST (ScoreControllerPlacement, theSongEndsAtItsLengthRoundedToWholeBeats)
{
    // Two beats pass each second: 10.2 seconds are 20.4 beats and round to 20, 10.3 are 20.6 and
    // round to 21. A length of zero still yields an event, with length 0.
    for (const auto& [seconds, endBeat] : std::vector<std::pair<double, int>> { { 10.0, 20 }, { 10.2, 20 }, { 10.3, 21 }, { 0.0, 0 } })
    {
        Layout layout ({ 0 }, seconds);
        layout.score.parts[0].loopList = listOf ({ layout.sample (SampleType::Loop, 1) });

        const auto& event = layout.only();
        EXPECT_EQ (event.length, beats (endBeat)) << seconds;
        EXPECT_EQ (event.start, beats (0));
    }

    // Four beats make a bar, so beat 20 is the start of bar 5.
    EXPECT_EQ (beats (20), ScoreTime (5, 0));
}

TEST (ScoreControllerPlacement, loopsFillTheirSectionOrAreCutAtATransientWithAFade)
{
    struct Case
    {
        const char* what;
        LoopSubType subType;
        size_t loopBeats;
        std::vector<size_t> transients;
        int sectionBeats;
        ScoreTime length;
        double fade;
    };

    // A 4-beat loop has 88200 samples. In the drum row the second pass starts at beat 4 and is cut
    // at its transient 30000, which is one beat and 7950 samples further: beat 5 plus 7950 /
    // 22050. The melody row has the transients of the chords cut at 6 beats but stops after one
    // whole pass, at 4. A list with a single transient leads to no cut and no fade.
    const Case cases[] = {
        { "whole passes", LoopSubType::Chords, 8, { 0, 44100 }, 16, beats (16), 0.0 },
        { "without transients", LoopSubType::Chords, 4, { 1000 }, 6, beats (6), 0.0 },
        { "cut at the section end", LoopSubType::Chords, 4, { 0, 60000 }, 6, beats (6), 0.125 },
        { "cut in the last pass, at its end", LoopSubType::Chords, 4, { 5000, 30000 }, 7, beats (7), 0.125 },
        { "a melody cut a pass earlier", LoopSubType::Melody, 4, { 0, 60000 }, 6, beats (4), 0.125 },
        { "a drum cut within a pass", LoopSubType::Drums, 4, { 0, 30000 }, 6, beats (5, 7950.0 / 22050.0), 0.0625 },
        { "nothing fits: the section end without fade", LoopSubType::Chords, 4, { 200000, 300000 }, 6, beats (6), 0.0 },
        { "an empty section", LoopSubType::Chords, 4, { 0, 30000 }, 0, beats (0), 0.0 },
    };

    for (const auto& c : cases)
    {
        // The second section exists only to end the first. With 0 beats both start at beat 4, and
        // the loop still yields an event of length 0.
        Layout layout ({ 4, 4 + c.sectionBeats });
        auto* loop = layout.sample (SampleType::Loop, c.loopBeats, c.transients);
        loop->loopSubType = c.subType;
        layout.score.parts[0].loopList = listOf ({ loop });

        layout.controller.computeEvents();
        ASSERT_EQ (layout.score.events.size(), 1u) << c.what;
        const auto& event = layout.score.events.front();

        EXPECT_EQ (event.start, beats (4)) << c.what;
        EXPECT_EQ (event.length.bar, c.length.bar) << c.what;
        EXPECT_EQ (event.length.beat, c.length.beat) << c.what;
        // Bar and beat must match exactly, but the fraction comes from a division and is compared
        // with the small tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_DOUBLE_EQ (event.length.fraction, c.length.fraction) << c.what;
        EXPECT_EQ (event.fadeOutTime, (ScoreTime { 0, 0, c.fade })) << c.what;
        EXPECT_EQ (event.audioFile, loop) << c.what;
    }
}

TEST (ScoreControllerPlacement, eventsStartByTheirKind)
{
    struct Case
    {
        const char* what;
        EventSubType subType;
        size_t frames;
        ScoreTime riserPoint;
        std::vector<int> script;
        bool placed;
        ScoreTime start;
        ScoreTime length;
    };

    // The event lies in the section from beat 4 to 12. A 2-beat riser starts at 12 - 2 = 10; with
    // its riser point at beat 3 a 4-beat riser starts at 12 - 3 = 9 and runs on to 13. One of 13
    // beats would start at -1 and is dropped. The fill of about 2.45 beats rounds to 2, while a
    // crash one sample over a beat rounds up to 2.
    const Case cases[] = {
        { "a riser ends at the next section", EventSubType::Riser, 2 * framesPerBeat, {}, {}, true, beats (10), beats (2) },
        { "a fill rounds its length", EventSubType::Fill, 2 * framesPerBeat + 10000, {}, {}, true, beats (10), beats (2) },
        { "a riser point falls on the next section", EventSubType::Riser, 4 * framesPerBeat, ScoreTime (0, 3), {}, true, beats (9), beats (4) },
        { "a riser longer than the song before it", EventSubType::Riser, 13 * framesPerBeat, {}, {}, false, {}, {} },
        { "a crash starts with its section", EventSubType::Crash, framesPerBeat + 1, {}, {}, true, beats (4), beats (2) },
        { "a phrase starts on a drawn whole beat", EventSubType::Phrase, 2 * framesPerBeat, {}, { 10 }, true, beats (4 + 10 % 7), beats (2) },
        { "a phrase longer than its section", EventSubType::Phrase, 9 * framesPerBeat, {}, {}, true, beats (4), beats (9) },
    };

    for (const auto& c : cases)
    {
        Layout layout ({ 4, 12, 20 });
        auto* event = layout.bank.event (c.subType);
        event->lengthInSamples = c.frames;
        event->sampleRate = rate;
        event->riserPoint = c.riserPoint;
        layout.score.parts[0].eventList = listOf ({ event });
        ScriptedRandomSource source (c.script);
        RandomSource::ScopedOverride scoped (source);

        layout.controller.computeEvents();

        // A 2-beat phrase in 8 beats can start at offsets 0 to 6, so the draw 10 is taken modulo 7
        // and gives 3, beat 7. The 9-beat phrase has no room to move, starts with its section and
        // must not draw.
        EXPECT_EQ (source.remaining(), 0u) << c.what;
        ASSERT_EQ (layout.score.events.size(), c.placed ? 1u : 0u) << c.what;

        if (c.placed)
        {
            EXPECT_EQ (layout.score.events[0].start, c.start) << c.what;
            EXPECT_EQ (layout.score.events[0].length, c.length) << c.what;
        }
    }
}

TEST (ScoreControllerPlacement, theLastPartKeepsItsCrashButDropsRisersAndFills)
{
    Layout layout ({ 0, 8 }, 10.0);
    auto* riser = layout.sample (SampleType::Event, 2);
    riser->eventSubType = EventSubType::Riser;
    auto* fill = layout.sample (SampleType::Event, 1);
    fill->eventSubType = EventSubType::Fill;
    auto* crash = layout.sample (SampleType::Event, 4);
    auto* unopened = layout.sample (SampleType::Event, 0);
    // Risers and fills are placed to end at the next section, and this part has none after it. The
    // sample of zero length and the null entry must yield no event either.
    layout.score.parts[1].eventList = listOf ({ riser, fill, crash, unopened, nullptr });

    const auto& event = layout.only();
    EXPECT_EQ (event.audioFile, crash);
    EXPECT_EQ (event.start, beats (8));
    EXPECT_EQ (event.length, beats (4));
}

TEST (ScoreControllerPlacement, partsAreLaidOutLoopsThenEventsThenThemeWithDrumGains)
{
    Layout layout ({ 0, 8 }, 8.0, ScorePartType::Start);
    layout.score.parts[1].timeMarker.type = ScorePartType::Climax;
    auto* drum = layout.sample (SampleType::Loop, 4);
    drum->loopSubType = LoopSubType::Drums;
    auto* bass = layout.sample (SampleType::Loop, 4);
    bass->loopSubType = LoopSubType::BassLine;
    auto* crash = layout.sample (SampleType::Event, 1);
    auto* theme = layout.sample (SampleType::Loop, 4);
    theme->loopSubType = LoopSubType::Melody;

    for (auto& part : layout.score.parts)
    {
        // Both parts get the same loops and the same theme, so differences between them come from
        // the section type and usesTheme alone.
        part.loopList = listOf ({ drum, bass });
        part.theme = theme;
    }

    layout.score.parts[0].eventList = listOf ({ crash });
    // Only this part plays its theme; on the first one the theme is set but must not be placed.
    layout.score.parts[1].timeMarker.usesTheme = true;
    // A leftover position that computeEvents has to set back to 0.
    layout.controller.eventIndex = 5;

    layout.controller.computeEvents();

    struct Expected
    {
        AudioFile* file;
        ScoreTime start;
        float gain;
    };

    // The order of the list is checked too: part by part, with loops, then events, then the theme.
    // The drum is lowered by 7.5 in the start section and left alone in the climax; the bass keeps
    // a gain of 0 in both.
    const Expected expected[] = {
        { drum, beats (0), -7.5f }, { bass, beats (0), 0.0f }, { crash, beats (0), 0.0f },
        { drum, beats (8), 0.0f },  { bass, beats (8), 0.0f }, { theme, beats (8), 0.0f },
    };

    ASSERT_EQ (layout.score.events.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (layout.score.events[i].audioFile, expected[i].file) << i;
        EXPECT_EQ (layout.score.events[i].start, expected[i].start) << i;
        EXPECT_EQ (layout.score.events[i].gainRectifier, expected[i].gain) << i;
    }

    EXPECT_EQ (layout.controller.eventIndex, 0);
}

TEST (ScoreControllerPlacement, aSampleOfItsOwnTempoLastsItsOwnBeats)
{
    Layout layout ({ 4, 12 });
    auto* crash = layout.sample (SampleType::Event, 4); // 4 beats at 120 bpm, 2 beats at 60 bpm
    // A sample's own tempo takes the place of the controller's 120 when its length is turned into
    // beats.
    crash->tempo = 60.0;
    auto* unreadable = layout.sample (SampleType::Event, 4);
    // A length in seconds needs a division by the sample rate, so a sample with rate 0 has to be
    // left out; only() would otherwise count two events.
    unreadable->sampleRate = 0.0;
    layout.score.parts[0].eventList = listOf ({ crash, unreadable });

    const auto& event = layout.only();
    EXPECT_EQ (event.length, beats (2));
    EXPECT_EQ (event.audioFile, crash);
}

TEST (ScoreControllerPlacement, anEventWithTransientsIsFadedButKeepsItsLength)
{
    Layout layout ({ 4, 10 });
    // The transient at 60000 lies inside the 88200 samples of the event. It brings the fade of
    // 0.125 that a cut loop gets, but the event is not shortened to it.
    layout.score.parts[0].eventList = listOf ({ layout.sample (SampleType::Event, 4, { 0, 60000 }) });

    const auto& event = layout.only();
    EXPECT_EQ (event.length, beats (4));
    EXPECT_EQ (event.fadeOutTime, (ScoreTime { 0, 0, 0.125 }));
}
