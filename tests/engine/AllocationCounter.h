#pragma once

#include <cstddef>

/**
    Counts the heap allocations (every form of operator new) the current thread makes while it
    lives, the bytes they ask for and the largest of them; the test executable replaces the global operators new and
    delete for this. Counters on one thread must not overlap in time.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    size_t getCount() const noexcept;
    size_t getBytes() const noexcept;
    size_t getLargestSize() const noexcept;

private:
    size_t start, startBytes;
};
