/*
 * Checks that shuffle_vector reorders a vector without losing elements and takes its order from a
 * seed alone, so that equal seeds repeat it.
 */
#include "ScriptedRandomSource.h"
#include "engine/ShuffleVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

TEST (ShuffleVector, permutesWithOneSeedPerCallAndNoRandDraw)
{
    // The two sevens serve the equal vectors. The empty and the single-element vector also use up
    // a seed, which makes four in all.
    ScriptedRandomSource source ({}, { 7, 7, 0, 1 });
    RandomSource::ScopedOverride scoped (source);

    std::vector<int> first (20), second (20);
    std::iota (first.begin(), first.end(), 0);
    std::iota (second.begin(), second.end(), 0);
    shuffle_vector (first);
    shuffle_vector (second);

    EXPECT_EQ (first, second); // equal seeds, equal orders
    auto sorted = first;
    std::sort (sorted.begin(), sorted.end());
    std::vector<int> identity (20);
    std::iota (identity.begin(), identity.end(), 0);
    EXPECT_EQ (sorted, identity);
    EXPECT_NE (first, identity);

    std::vector<int> empty, single { 4 };
    shuffle_vector (empty);
    shuffle_vector (single);
    EXPECT_TRUE (empty.empty());
    EXPECT_EQ (single, std::vector<int> { 4 });

    EXPECT_EQ (source.shuffleCount, 4);
    EXPECT_EQ (source.drawCount, 0);
}
