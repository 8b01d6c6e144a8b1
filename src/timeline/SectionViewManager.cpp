/*
 * Owns the blocks of the section strip and finds their neighbours by position in the list.
 * Insertion does not sort, so after and before follow time order only once sort has run on the
 * current starts.
 */
#include "timeline/SectionViewManager.h"

#include <algorithm>

SectionViewManager::~SectionViewManager()
{
    clear();
}

void SectionViewManager::sort()
{
    std::stable_sort (views.begin(), views.end(), [] (const auto& a, const auto& b)
        { return a->startRatio < b->startRatio; });
}

std::optional<size_t> SectionViewManager::indexOf (const SectionView* view) const
{
    // Compares addresses, so the block itself is never read.
    const auto found = std::find_if (views.begin(), views.end(), [view] (const auto& v)
        { return v.get() == view; });
    return found != views.end() ? std::optional<size_t> ((size_t) (found - views.begin())) : std::nullopt;
}

SectionView* SectionViewManager::after (const SectionView* view) const
{
    const auto index = indexOf (view);
    return index && *index + 1 < views.size() ? views[*index + 1].get() : nullptr;
}

SectionView* SectionViewManager::before (const SectionView* view) const
{
    const auto index = indexOf (view);
    return index && *index > 0 ? views[*index - 1].get() : nullptr;
}

void SectionViewManager::clear()
{
    // Popping from the back fixes the order of destruction, which the vector's own clear leaves
    // unspecified.
    while (!views.empty())
        views.pop_back();
}
