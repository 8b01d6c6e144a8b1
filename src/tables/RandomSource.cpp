/*
 * Keeps one process-wide pointer to the source that draws go through.
 */
#include "tables/RandomSource.h"

#include "tables/StdRandomSource.h"

#include <atomic>

namespace
{
std::atomic<RandomSource*>& currentSource() noexcept
{
    // Created on first use, so static initialisers in other files can already draw.
    static std::atomic<RandomSource*> source { &StdRandomSource::production() };
    return source;
}
} // namespace

void RandomSource::discard (int count)
{
    for (int i = 0; i < count; ++i)
        next31();
}

RandomSource& RandomSource::current() noexcept
{
    return *currentSource().load();
}

RandomSource::ScopedOverride::ScopedOverride (RandomSource& source) noexcept
    : previous (currentSource().exchange (&source))
{
}

// Restores the source found at construction, so nested overrides must end in reverse order.
RandomSource::ScopedOverride::~ScopedOverride()
{
    currentSource().store (previous);
}
