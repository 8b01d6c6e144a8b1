/*
 * Draws from the current random source until a value reaches a threshold below n, then reduces it
 * modulo n.
 */
#include "engine/UniformRandomIndex.h"

#include "tables/RandomSource.h"

uint32_t uniformRandomIndex (uint32_t n)
{
    if (n < 2)
        return 0;

    const auto threshold = static_cast<uint32_t> (0u - n) % n;
    auto value = static_cast<uint32_t> (RandomSource::current().next31());

    while (value < threshold)
        value = static_cast<uint32_t> (RandomSource::current().next31());

    return value % n;
}
