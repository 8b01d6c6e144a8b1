#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local size_t allocations = 0;
thread_local size_t largest = 0;
}

void* operator new (size_t size)
{
    ++allocations;
    largest = size > largest ? size : largest;

    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, size_t) noexcept
{
    std::free (memory);
}

AllocationCounter::AllocationCounter() noexcept : start (allocations)
{
    largest = 0;
}

size_t AllocationCounter::getCount() const noexcept
{
    return allocations - start;
}

size_t AllocationCounter::getLargestSize() const noexcept
{
    return largest;
}
