#pragma once

#include "tables/RandomSource.h"

#include <random>

/** A reproducible source for scenarios: one seed fixes every draw and every shuffle. */
class SeededRandomSource final : public RandomSource
{
public:
    explicit SeededRandomSource (uint32_t seed) : engine (seed) {}

    int next31() override { return static_cast<int> (engine() >> 1); }
    uint32_t nextShuffleSeed() override { return engine(); }

private:
    std::mt19937 engine;
};
