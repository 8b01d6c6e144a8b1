#pragma once

#include "tables/RandomSource.h"

#include <algorithm>
#include <random>
#include <vector>

/**
    Shuffles items in place with a minimal-standard engine seeded afresh at every call from the
    current random source's shuffle seed; the rand() sequence is left alone. Any thread.
*/
template <typename T>
void shuffle_vector (std::vector<T>& items)
{
    std::minstd_rand engine (RandomSource::current().nextShuffleSeed());
    std::shuffle (items.begin(), items.end(), engine);
}
