#include "tables/StdRandomSource.h"

#include <cstdlib>
#include <random>

static_assert (RAND_MAX == 2147483647, "draws assume a 31-bit rand()");

int StdRandomSource::next31()
{
    return std::rand();
}

uint32_t StdRandomSource::nextShuffleSeed()
{
    // Opening the device costs more than a shuffle; each thread keeps one and draws afresh.
    thread_local std::random_device device;
    return device();
}

StdRandomSource& StdRandomSource::production() noexcept
{
    static StdRandomSource source;
    return source;
}
