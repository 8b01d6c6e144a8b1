#pragma once

#include "project/SectionSettings.h"

#include <memory>
#include <vector>

/**
    The timeline sections of a project, sorted by start (in beats), ascending; sections with
    equal starts keep the order in which they came.

    Copying makes new sections with equal markers (same ids). Pointers from get() or list stay
    valid until that section is erased or the manager is assigned or destroyed. Message thread only.
*/
class SectionSettingsManager
{
public:
    SectionSettingsManager() = default;
    SectionSettingsManager (const SectionSettingsManager& other);
    SectionSettingsManager& operator= (const SectionSettingsManager& other);
    SectionSettingsManager (SectionSettingsManager&&) noexcept = default;
    SectionSettingsManager& operator= (SectionSettingsManager&&) noexcept = default;

    /** Takes ownership, appends the section, then sorts: it goes behind sections that start with it. */
    void add (std::unique_ptr<SectionSettings> section);

    /** Stable sort by start in beats. */
    void sort();

    /**
        The section at index.
        @throws std::out_of_range "Index out of bounds in SectionSettingsManager" when index >= size
    */
    SectionSettings* get (size_t index) const;

    std::vector<std::unique_ptr<SectionSettings>> list;
};
