/*
 * Keeps a project's sections in start order and copies them deeply. Only add() and sort() order
 * the list, so code that changes list or a start directly must call sort() afterwards.
 */
#include "project/SectionSettingsManager.h"

#include <algorithm>
#include <stdexcept>

SectionSettingsManager::SectionSettingsManager (const SectionSettingsManager& other)
{
    list.reserve (other.list.size());
    for (const auto& section : other.list)
        list.push_back (std::make_unique<SectionSettings> (*section));
}

SectionSettingsManager& SectionSettingsManager::operator= (const SectionSettingsManager& other)
{
    // The copy is complete before it is moved in, so a throw while copying leaves this manager
    // unchanged.
    if (this != &other)
        *this = SectionSettingsManager (other);

    return *this;
}

void SectionSettingsManager::add (std::unique_ptr<SectionSettings> section)
{
    list.push_back (std::move (section));
    sort();
}

void SectionSettingsManager::sort()
{
    // Reorders the pointers, not the sections, so section addresses stay valid.
    std::stable_sort (list.begin(), list.end(), [] (const auto& a, const auto& b)
        { return a->timeMarker.scoreTime.inBeats() < b->timeMarker.scoreTime.inBeats(); });
}

SectionSettings* SectionSettingsManager::get (size_t index) const
{
    if (index >= list.size())
        throw std::out_of_range ("Index out of bounds in SectionSettingsManager");

    return list[index].get();
}
