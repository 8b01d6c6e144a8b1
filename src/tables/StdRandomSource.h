#pragma once

#include "tables/RandomSource.h"

/**
    The production random source: std::rand(), never seeded, and std::random_device for the
    seed of each shuffle.
*/
class StdRandomSource final : public RandomSource
{
public:
    int next31() override;
    uint32_t nextShuffleSeed() override;

    /** The one production source of the process. */
    static StdRandomSource& production() noexcept;
};
