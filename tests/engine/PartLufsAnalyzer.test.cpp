/*
 * Tests how part names are ranked by the combined loudness of their loops, and how many entries
 * the loud and quiet ends of that ranking take in. computeRankings() gets samples from a
 * SampleBank, while the pool and package tests use rankings made by hand. The last test goes
 * through real analytics files, to cover a value too large to be turned into a power.
 */
#include "SampleBank.h"
#include "TemporaryFolder.h"
#include "engine/Package.h"
#include "engine/PartLufsAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const double minusInfinity = -std::numeric_limits<double>::infinity();

// Names the entries P0, P1 and so on in the order given and doesn't sort them, so callers have to
// list the values from loud to quiet.
std::vector<PartLufsRanking> rankingOf (std::vector<double> lufs)
{
    std::vector<PartLufsRanking> rankings;

    for (size_t i = 0; i < lufs.size(); ++i)
        rankings.push_back ({ "P" + std::to_string (i), lufs[i], 1 });

    return rankings;
}
} // namespace

TEST (PartLufsAnalyzer, ranksNamesByTheirCountedLoopsLoudestFirst)
{
    SampleBank bank;
    auto* quietChords = bank.loop (LoopSubType::Chords, -30.0, { "Q" });
    auto* melody = bank.loop (LoopSubType::Melody, -12.0, { "M", "D" });
    auto* chords = bank.loop (LoopSubType::Chords, -12.0, { "M" });
    // D: one non-drum loop and three drums count the loop and the two loudest drums.
    auto* drumQuiet = bank.loop (LoopSubType::Drums, -40.0, { "D" });
    // This loop counts towards D but not R: D has a melody and takes its two loudest drums, while
    // R has only drums and takes just drumR at -10.
    auto* drumLoud = bank.loop (LoopSubType::Drums, -20.0, { "D", "R" });
    auto* drumMiddle = bank.loop (LoopSubType::Drums, -25.0, { "D" });
    // R: only drums count the loudest one.
    auto* drumR = bank.loop (LoopSubType::Drums, -10.0, { "R" });
    auto* eventOnly = bank.event (EventSubType::Crash, { "E" });
    // Without analytics the loop adds nothing to M, whose count stays at 2, but it still brings
    // the name U into the ranking, with 0 loops.
    auto* unmeasured = bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { "U", "M" });

    // The null entry must be skipped.
    const auto rankings = PartLufsAnalyzer::computeRankings (
        listOf ({ quietChords, nullptr, melody, chords, drumQuiet, drumLoud, drumMiddle, drumR, eventOnly, unmeasured }));

    struct Expected
    {
        std::string name;
        double lufs;
        int loops;
    };

    const Expected expected[] = {
        { "M", 10.0 * std::log10 (2.0 * std::pow (10.0, -1.2)), 2 },
        { "R", -10.0, 1 },
        { "D", 10.0 * std::log10 (std::pow (10.0, -1.2) + std::pow (10.0, -2.0) + std::pow (10.0, -2.5)), 3 },
        { "Q", -30.0, 1 },
        { "E", minusInfinity, 0 },
        { "U", minusInfinity, 0 },
    };

    ASSERT_EQ (rankings.size(), std::size (expected));

    for (size_t i = 0; i < rankings.size(); ++i)
    {
        EXPECT_EQ (rankings[i].partName, expected[i].name) << i;
        EXPECT_DOUBLE_EQ (rankings[i].lufs, expected[i].lufs) << i;
        EXPECT_EQ (rankings[i].loopCount, expected[i].loops) << i;
    }

    EXPECT_NEAR (rankings[0].lufs, -8.99, 0.005);
    EXPECT_TRUE (PartLufsAnalyzer::computeRankings ({}).empty());
}

TEST (PartLufsAnalyzer, poolEndsGrowByTiesWithinAHundredthOfTheirBoundary)
{
    struct Case
    {
        const char* what;
        std::vector<double> lufs;
        double share;
        int loudEnd, quietEnd;
    };

    // An end takes the share of the entries rounded up, 3 * 0.6 = 1.8 giving 2, and then grows by
    // ties. In the row measured from the boundary, -10.005 is within 0.01 of -10.0 and joins;
    // -10.012 is 0.012 away and stays out, although it is only 0.007 from its neighbour.
    const Case cases[] = {
        { "empty", {}, 0.6, 0, 0 },
        { "one entry", { -10.0 }, 0.6, 1, 1 },
        { "one entry, 0.8", { -10.0 }, 0.8, 1, 1 },
        { "five, 0.6", { -1, -2, -3, -4, -5 }, 0.6, 3, 3 },
        { "five, 0.8", { -1, -2, -3, -4, -5 }, 0.8, 4, 4 },
        { "three, 0.6", { -1, -2, -3 }, 0.6, 2, 2 },
        { "three, 0.8", { -1, -2, -3 }, 0.8, 3, 3 },
        { "five with two ties after the loud boundary", { -1, -2, -3, -3.005, -3.008 }, 0.6, 5, 3 },
        { "ties measured from the boundary, not the last taken", { -1, -2, -10.0, -10.005, -10.012 }, 0.6, 4, 3 },
        { "ties before the quiet boundary", { -1, -2.995, -3, -4, -5 }, 0.6, 3, 4 },
        { "minus infinity never ties", { -1, minusInfinity, minusInfinity, minusInfinity }, 0.5, 2, 2 },
    };

    for (const auto& c : cases)
    {
        const auto rankings = rankingOf (c.lufs);
        EXPECT_EQ (PartLufsAnalyzer::loudEndCount (rankings, c.share), c.loudEnd) << c.what;
        EXPECT_EQ (PartLufsAnalyzer::quietEndCount (rankings, c.share), c.quietEnd) << c.what;
    }
}

TEST (PartLufsAnalyzer, packageHandsOutTheLoudAndQuietEndNamesInRankingOrder)
{
    Package package (nullptr);
    package.partLufsRankings = rankingOf ({ -1, -2, -3, -4 });

    using Names = std::vector<std::string>;
    EXPECT_EQ (package.getTopPartNames (10), (Names { "P0", "P1", "P2", "P3" }));
    EXPECT_EQ (package.getTopPartNames (1), (Names { "P0" }));
    // The quiet end keeps the ranking order, so the louder of the two names comes first. Asking
    // for more names than there are gives them all.
    EXPECT_EQ (package.getBottomPartNames (2), (Names { "P2", "P3" }));
    EXPECT_EQ (package.getBottomPartNames (10), (Names { "P0", "P1", "P2", "P3" }));
    EXPECT_TRUE (package.getTopPartNames (0).empty());
    EXPECT_TRUE (package.getBottomPartNames (0).empty());
}

TEST (PartLufsAnalyzer, aLoudnessFileBeyondWhatPowersHoldRanksAsNoAnalytics)
{
    TemporaryFolder folder;
    SampleBank bank;
    int count = 0;

    // The analytics file has to be written before loadAnalytics() runs. Whatever that call prints
    // to stderr is captured and dropped, to keep it out of the test output.
    const auto measured = [&] (const std::string& part, const char* analytics)
    {
        auto* loop = bank.loop (LoopSubType::Chords, SampleBank::noAnalytics, { part }, "loop" + std::to_string (++count));
        const auto file = folder.getChildFile (loop->name + ".wav");
        loop->path = file.getFullPathName().toStdString();
        file.withFileExtension ("json").replaceWithText (analytics);
        testing::internal::CaptureStderr();
        loop->loadAnalytics();
        testing::internal::GetCapturedStderr();
        return loop;
    };

    // 10 to the power of 1e307 doesn't fit a double. If that loop counted, X would come out
    // infinitely loud and lead the ranking; without it X has one loop at -20 and follows Y at -10.
    const auto samples = listOf ({ measured ("X", R"({"lufs":1e308})"), measured ("X", R"({"lufs":-20})"), measured ("Y", R"({"lufs":-10})") });
    const auto rankings = PartLufsAnalyzer::computeRankings (samples);

    ASSERT_EQ (rankings.size(), 2u);
    EXPECT_EQ (rankings[0].partName, "Y");
    EXPECT_EQ (rankings[1].partName, "X");
    EXPECT_DOUBLE_EQ (rankings[1].lufs, -20.0);
    EXPECT_EQ (rankings[1].loopCount, 1);
}
