#pragma once

#include "timeline/SectionView.h"

#include <memory>
#include <optional>
#include <vector>

/** The section strip's blocks in time order; owns them. Message thread only. */
class SectionViewManager
{
public:
    SectionViewManager() = default;
    ~SectionViewManager();

    /** Orders the blocks by start; blocks that start together keep their order. */
    void sort();

    /** Where the block is in the list; none for a block not in it. */
    std::optional<size_t> indexOf (const SectionView* view) const;

    /** The block after (or before) the given one; null at the end of the list or for a block not in it. */
    SectionView* after (const SectionView* view) const;
    SectionView* before (const SectionView* view) const;

    /** Destroys the blocks, last first. */
    void clear();

    std::vector<std::unique_ptr<SectionView>> views;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionViewManager)
};
