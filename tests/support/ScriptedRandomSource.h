#pragma once

#include "tables/RandomSource.h"

#include <deque>
#include <stdexcept>
#include <vector>

/**
    A random source that returns the values it was given, in order, and counts its draws.
    Running out is a test failure (it throws), never a silent default: a loop that keeps
    drawing cannot spin on a repeated value.
*/
class ScriptedRandomSource final : public RandomSource
{
public:
    explicit ScriptedRandomSource (std::vector<int> values = {}, std::vector<uint32_t> shuffleSeeds = {})
        : draws (values.begin(), values.end()), seeds (shuffleSeeds.begin(), shuffleSeeds.end())
    {
    }

    int next31() override
    {
        if (draws.empty())
            throw std::runtime_error ("ScriptedRandomSource: no value left for draw " + std::to_string (drawCount + 1));
        ++drawCount;
        const auto value = draws.front();
        draws.pop_front();
        return value;
    }

    uint32_t nextShuffleSeed() override
    {
        if (seeds.empty())
            throw std::runtime_error ("ScriptedRandomSource: no shuffle seed left");
        ++shuffleCount;
        const auto seed = seeds.front();
        seeds.pop_front();
        return seed;
    }

    void append (std::vector<int> values) { draws.insert (draws.end(), values.begin(), values.end()); }
    size_t remaining() const noexcept { return draws.size(); }

    int drawCount = 0;
    int shuffleCount = 0;

private:
    std::deque<int> draws;
    std::deque<uint32_t> seeds;
};
