/*
 * Pins down the arithmetic that places a video's sections in musical time. A default layout picks
 * the sections that fit and gives each a bar, stretching carries existing starts over to another
 * video length, and retiming keeps a start's time when the tempo changes. Two smaller questions
 * support these: whether sections have been placed at all, and how many seconds a package's logo
 * needs. The functions are tested as plain calculations, with no page or project, and the helpers
 * turn their results into lists of types and bars.
 */
#include "editor/SectionLayout.h"
#include "engine/Package.h"

#include <gtest/gtest.h>

namespace
{
using Type = ScorePartType;

const std::vector<Type> defaultSections{ Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown, Type::SonicLogo };

/** The types left once the plan's removals have been made, one after the other. */
std::vector<Type> remainingAfter (std::vector<Type> types, const std::vector<int>& removals)
{
    // Each index counts in the list as already shortened: { 0, 0 } drops the first two types.
    // Applying them all to the original list would remove the wrong sections.
    for (const auto index : removals)
        types.erase (types.begin() + index);

    return types;
}

std::vector<int32_t> barsOf (const std::vector<ScoreTime>& starts)
{
    std::vector<int32_t> bars;

    for (const auto& start : starts)
    {
        // Checks on the way that the start lies on a whole bar. These are EXPECTs because a gtest
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ (start.beat, 0);
        EXPECT_EQ (start.fraction, 0.0);
        bars.push_back (start.bar);
    }

    return bars;
}

std::vector<ScoreTime> atBars (const std::vector<int32_t>& bars)
{
    std::vector<ScoreTime> starts;

    for (const auto bar : bars)
        starts.emplace_back (bar, 0);

    return starts;
}
} // namespace

TEST (SectionLayout, defaultLayoutFollowsTheVideosLengthInBars)
{
    struct Case
    {
        const char* name;
        std::vector<Type> types;
        double seconds;
        // Seconds to keep free for the logo at the end, empty when there is none.
        std::optional<double> logo;
        std::vector<Type> remaining;
        std::vector<int32_t> bars;
    };

    const std::optional<double> noLogo;
    // At 60 s with a logo, 57.5 s is bar 28.75 and the logo goes to bar 29. With 0.6 s in a 10 s
    // video, 9.4 s is bar 4.7, which rounds to bar 5, the very end, so the logo is dropped. In the
    // case with more sections than starts, the removed logo leaves five sections for four places,
    // and the last two share bar 25.
    const Case cases[] = {
        // 120 bpm throughout: two seconds a bar.
        { "60 s without a logo", defaultSections, 60.0, noLogo, { Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown }, { 0, 6, 15, 25 } },
        { "60 s with a 2 s logo", defaultSections, 60.0, 2.5, defaultSections, { 0, 6, 14, 24, 29 } },
        { "18 s: nine bars, not over 20 s", defaultSections, 18.0, noLogo, { Type::Start, Type::BuildUp, Type::Climax }, { 0, 2, 5 } },
        { "exactly 20 s", defaultSections, 20.0, noLogo, { Type::Start, Type::BuildUp, Type::Climax }, { 0, 2, 6 } },
        { "20.5 s", defaultSections, 20.5, noLogo, { Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown }, { 0, 2, 5, 9 } },
        { "7 s: three bars", defaultSections, 7.0, noLogo, { Type::Start, Type::Climax }, { 0, 2 } },
        { "4 s: two bars", defaultSections, 4.0, noLogo, { Type::Climax }, { 0 } },
        { "4 s with a logo", defaultSections, 4.0, 2.5, { Type::Climax, Type::SonicLogo }, { 0, 1 } },
        { "a tenth of a second", defaultSections, 0.1, noLogo, { Type::Climax }, { 0 } },
        { "a logo longer than the video", defaultSections, 1.0, 2.5, { Type::Climax }, { 0 } },
        { "a logo as long as the video", defaultSections, 2.5, 2.5, { Type::Climax }, { 0 } },
        { "a logo that would start at the very end", defaultSections, 10.0, 0.6, { Type::Start, Type::BuildUp, Type::Climax }, { 0, 1, 3 } },
        { "two sections: the list never empties", { Type::Start, Type::Climax }, 4.0, noLogo, { Type::Climax }, { 0 } },
        { "more sections than starts take the last one", { Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown, Type::SonicLogo, Type::BuildUp }, 60.0, noLogo, { Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown, Type::BuildUp }, { 0, 6, 15, 25, 25 } },
        { "a lone Sonic Logo stays", { Type::SonicLogo }, 60.0, noLogo, { Type::SonicLogo }, { 0 } },
        { "no sections", {}, 60.0, 2.5, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto plan = SectionLayout::defaultLayout (c.types, c.seconds, 120.0, c.logo);
        // Removals come first: the starts belong to the sections that remain, one for each, not to
        // the list passed in.
        EXPECT_EQ (remainingAfter (c.types, plan.removals), c.remaining);
        EXPECT_EQ (barsOf (plan.starts), c.bars);
    }
}

TEST (SectionLayout, defaultLayoutPlacesNothingWithoutALengthOrATempo)
{
    // A missing length or tempo gives an empty plan, without removals too, so the sections are not
    // thinned out for a video whose length in bars is unknown.
    for (const auto& [seconds, tempo] : { std::pair (0.0, 120.0), std::pair (30.0, 0.0) })
    {
        const auto plan = SectionLayout::defaultLayout (defaultSections, seconds, tempo, 2.5);
        EXPECT_TRUE (plan.removals.empty());
        EXPECT_TRUE (plan.starts.empty());
    }
}

// The arguments are the old tempo and length, then the new ones. Bar 15 at 120 bpm is 30 s, half
// of 60 s, and half of the new 15 bars is 7.5, which rounds up to 8. Bar 25 likewise goes from
// 12.5 to 13.
TEST (SectionLayout, stretchKeepsEachSectionsShareOfTheLength)
{
    const auto placed = atBars ({ 0, 6, 15, 25 });

    // From 60 s to 30 s at 120 bpm: shares 0, 0.2, 0.5 and 0.833 of 15 bars.
    EXPECT_EQ (barsOf (SectionLayout::stretchedStarts (placed, 120.0, 60.0, 120.0, 30.0)), (std::vector<int32_t>{ 0, 3, 8, 13 }));

    // Measured at no known tempo: read at the current one, not divided by zero.
    EXPECT_EQ (barsOf (SectionLayout::stretchedStarts (placed, 0.0, 60.0, 120.0, 30.0)), (std::vector<int32_t>{ 0, 3, 8, 13 }));

    // No previous length: the shares are of the new one, so the sections keep their times.
    EXPECT_EQ (barsOf (SectionLayout::stretchedStarts (placed, 120.0, 0.0, 120.0, 60.0)), (std::vector<int32_t>{ 0, 6, 15, 25 }));

    // Shares taken at 100 bpm over 72 s (a bar is 2.4 s), laid on 36 s at 120 bpm.
    EXPECT_EQ (barsOf (SectionLayout::stretchedStarts (atBars ({ 0, 15 }), 100.0, 72.0, 120.0, 36.0)), (std::vector<int32_t>{ 0, 9 }));
}

TEST (SectionLayout, startsFarPastTheVideosEndStayWholeBeatsOf32Bits)
{
    // Measured over a tenth of a second and laid on an hour, the start would pass 2^31 beats.
    const auto stretched = SectionLayout::stretchedStarts (atBars ({ 0, 100000000 }), 120.0, 0.1, 120.0, 3600.0);
    // Stretching stops at the last whole bar that fits: INT32_MAX / 4 is bar 536870911, or beat
    // 2147483644. Retiming works in even beats, so its limit below is INT32_MAX - 1, the highest
    // even number of 32 bits.
    EXPECT_EQ (stretched[1], ScoreTime (INT32_MAX / 4, 0));

    // Two billion beats at 60 bpm are nearly seven billion at 200.
    EXPECT_EQ (SectionLayout::retimedStart (ScoreTime (500000000, 0), 60.0, 200.0), ScoreTime::fromWholeBeats (INT32_MAX - 1));
}

TEST (SectionLayout, retimedStartsKeepTheirTimeOnAnEvenBeat)
{
    struct Case
    {
        ScoreTime start;
        double from, to;
        ScoreTime expected;
    };

    // The time is converted to beats, rounded to the nearest whole one, and an odd result moves up
    // by one. This happens at an unchanged tempo too, so only starts already on even beats come
    // back as they were. An unknown old tempo skips the rounding as well, which is why 3.1 keeps
    // its odd beat.
    const Case cases[] = {
        { { 3, 1 }, 120.0, 100.0, { 3, 0 } }, // 6.5 s: 10.83 beats, 11, even 12
        { { 2, 0 }, 120.0, 90.0, { 1, 2 } },  // 4 s: 6 beats
        { { 0, 1 }, 120.0, 120.0, { 0, 2 } }, // one beat goes to the next even beat
        { { 0, 0 }, 120.0, 77.0, { 0, 0 } },
        { { 3, 1 }, 0.0, 100.0, { 3, 1 } }, // measured at no known tempo: left alone
    };

    for (const auto& c : cases)
        EXPECT_EQ (SectionLayout::retimedStart (c.start, c.from, c.to), c.expected) << c.start.toString() << " " << c.from << " to " << c.to;
}

TEST (SectionLayout, sectionsArePlacedOnceTheirTruncatedStartsAddUp)
{
    EXPECT_FALSE (SectionLayout::arePlaced ({}));
    EXPECT_FALSE (SectionLayout::arePlaced (atBars ({ 0, 0, 0, 0, 0 })));
    // The starts add up to 1.1 beats, but each is cut to a whole beat before adding, so the sum is
    // 0 and they count as not placed. A single whole beat in the next case is enough.
    EXPECT_FALSE (SectionLayout::arePlaced ({ ScoreTime (0, 0, 0.5), ScoreTime (0, 0, 0.6) }));
    EXPECT_TRUE (SectionLayout::arePlaced ({ ScoreTime (0, 0), ScoreTime (0, 1) }));
    EXPECT_TRUE (SectionLayout::arePlaced (atBars ({ 0, 6, 15, 25 })));
}

TEST (SectionLayout, aLogoCountsOnlyWhenItHasADecodedSound)
{
    EXPECT_FALSE (SectionLayout::sonicLogoSeconds (nullptr).has_value());

    // Built from an empty JSON object. The reset then makes sure there is no logo, whatever the
    // constructor set up.
    Package package (nlohmann::json::object());
    package.sonicLogo.reset();
    EXPECT_FALSE (SectionLayout::sonicLogoSeconds (&package).has_value());

    package.sonicLogo = std::make_unique<AudioFile> ("logo.wav");
    package.sonicLogo->sampleRate = 44100.0;
    EXPECT_FALSE (SectionLayout::sonicLogoSeconds (&package).has_value()) << "nothing decoded";

    package.sonicLogo->lengthInSamples = 88200;
    // 88200 samples at 44100 a second are 2 s, and the result is half a second more. That is the
    // 2.5 the layout cases use for a 2 s logo.
    EXPECT_EQ (SectionLayout::sonicLogoSeconds (&package), 2.5);

    package.sonicLogo->name.clear();
    // The decoded sound is still there, so the empty name alone is enough to rule the logo out.
    EXPECT_FALSE (SectionLayout::sonicLogoSeconds (&package).has_value()) << "the package names no logo";
}
