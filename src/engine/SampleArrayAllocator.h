#pragma once

#include <cstddef>

/**
    Zeroed memory for sample arrays. A whole-song track is gigabytes, and fresh memory costs a
    page fault per page. Arrays of largeArrayBytes or more, which the C library would map afresh
    anyway, are mapped here and their pages faulted in by the kernel in one call, which spares a
    trap per page; every page is written here, so none faults later on the audio thread.
    Smaller ones (decoded samples) come from the heap, which reuses memory it has freed.

    Throws std::bad_alloc when the memory cannot be had, as new does.
*/
struct SampleArrayAllocator
{
    SampleArrayAllocator() = delete;

    /** The C library's largest threshold for mapping an allocation on its own. */
    static constexpr size_t largeArrayBytes = size_t (32) << 20;

    /** Zeroed memory of the size (never null, also for 0 bytes). */
    static void* allocateZeroed (size_t bytes);

    /** Gives back what allocateZeroed returned for the same size. Accepts null. */
    static void release (void* memory, size_t bytes) noexcept;
};
