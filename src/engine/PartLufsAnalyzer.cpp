/*
 * Turns the loudness of single loops into a ranking of part names, then measures how far the loud
 * or quiet end of such a ranking reaches. For each distinct name the loops that count are
 * collected, drums held back until the others are in, and their values are combined into one
 * entry. The two end counts share one routine and differ in how they index the list, so both need
 * a ranking sorted loudest first. Nothing is kept between calls.
 */
#include "engine/PartLufsAnalyzer.h"

#include "engine/AudioFile.h"
#include "engine/LoudnessMath.h"

#include <algorithm>
#include <cmath>

namespace
{
std::vector<std::string> partNamesInOrder (const AudioFileList& samples)
{
    std::vector<std::string> names;

    for (const auto* sample : samples.files)
        if (sample != nullptr)
            for (const auto& name : sample->parts)
                if (std::find (names.begin(), names.end(), name) == names.end())
                    names.push_back (name);

    return names;
}

bool isCountedLoopOf (const AudioFile* sample, const std::string& name)
{
    return sample != nullptr && sample->type == SampleType::Loop && sample->hasAnalytics
           && std::find (sample->parts.begin(), sample->parts.end(), name) != sample->parts.end();
}

// Drums may add to a name only while they stay under two thirds of what it counts.
std::vector<double> countedLoudness (const AudioFileList& samples, const std::string& name)
{
    std::vector<double> values;
    std::vector<const AudioFile*> drums;

    for (const auto* sample : samples.files)
    {
        if (! isCountedLoopOf (sample, name))
            continue;

        if (sample->loopSubType == LoopSubType::Drums)
            drums.push_back (sample);
        else
            values.push_back (sample->lufs);
    }

    std::stable_sort (drums.begin(), drums.end(), [] (const AudioFile* a, const AudioFile* b) { return a->lufs > b->lufs; });
    size_t drumsTaken = 0;

    for (const auto* drum : drums)
    {
        // The size includes the drums already added, so the limit moves as they go in: one other
        // loop admits two drums (0 < 1, 1.5 < 2, then 3 < 3 stops). With no other loop the first
        // drum enters through the empty test and 1.5 < 1 stops the second.
        if (! values.empty() && ! (static_cast<double> (drumsTaken) * 1.5 < static_cast<double> (values.size())))
            break;

        values.push_back (drum->lufs);
        ++drumsTaken;
    }

    return values;
}

// Minus infinity never ties: the difference of two of them is not a number.
bool tiesWith (double lufs, double boundary)
{
    return std::abs (lufs - boundary) <= lufsTolerance;
}

// lufsFromEnd (k) is the loudness of the k-th entry counted from the pool's end of the ranking.
template <typename LufsFromEnd>
int countFromEnd (size_t entries, double share, LufsFromEnd lufsFromEnd)
{
    if (entries == 0)
        return 0;

    auto count = std::max<size_t> (1, static_cast<size_t> (std::ceil (static_cast<double> (entries) * share)));

    if (count >= entries)
        return static_cast<int> (entries);

    // The boundary stays fixed while the count grows, so a row of small steps cannot chain the
    // pool onward. Four entries at a share of 0.6 give ceil (2.4) = 3; the fourth joins when it
    // lies within the tolerance of the third.
    const auto boundary = lufsFromEnd (count - 1);

    while (count < entries && tiesWith (lufsFromEnd (count), boundary))
        ++count;

    return static_cast<int> (count);
}
} // namespace

std::vector<PartLufsRanking> PartLufsAnalyzer::computeRankings (const AudioFileList& samples)
{
    std::vector<PartLufsRanking> rankings;

    for (const auto& name : partNamesInOrder (samples))
    {
        const auto values = countedLoudness (samples, name);
        rankings.push_back ({ name, combineLufs (values), static_cast<int> (values.size()) });
    }

    std::stable_sort (rankings.begin(), rankings.end(), [] (const PartLufsRanking& a, const PartLufsRanking& b)
                      { return a.lufs > b.lufs; });
    return rankings;
}

int PartLufsAnalyzer::loudEndCount (const std::vector<PartLufsRanking>& rankings, double share)
{
    return countFromEnd (rankings.size(), share, [&rankings] (size_t k) { return rankings[k].lufs; });
}

int PartLufsAnalyzer::quietEndCount (const std::vector<PartLufsRanking>& rankings, double share)
{
    return countFromEnd (rankings.size(), share, [&rankings] (size_t k) { return rankings[rankings.size() - 1 - k].lufs; });
}
