/*
 * Holds the process-wide launcher pointer, initially the xdg-open one, which current() reads and a
 * scoped override swaps.
 */
#include "services/UrlLauncher.h"

#include "services/XdgOpenLauncher.h"

#include <atomic>

namespace
{
std::atomic<UrlLauncher*>& currentLauncher() noexcept
{
    static XdgOpenLauncher production;
    static std::atomic<UrlLauncher*> launcher { &production };
    return launcher;
}
} // namespace

UrlLauncher& UrlLauncher::current() noexcept
{
    return *currentLauncher().load();
}

UrlLauncher::ScopedOverride::ScopedOverride (UrlLauncher& launcher) noexcept
    : previous (currentLauncher().exchange (&launcher))
{
}

UrlLauncher::ScopedOverride::~ScopedOverride()
{
    // Overrides must end in reverse order, or an outdated pointer is restored.
    currentLauncher().store (previous);
}
