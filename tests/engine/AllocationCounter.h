#pragma once

#include <cstddef>

/**
    Counts the heap allocations (operator new) the current thread makes while it lives; the
    test executable replaces the global operator new for this.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    size_t getCount() const noexcept;

private:
    size_t start;
};
