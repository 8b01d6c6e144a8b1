/*
 * Replaces the global operators new and delete with versions that count on a per-thread basis. The
 * new forms lead to allocate(), which updates the thread's running totals and takes memory from
 * the C allocator; the delete forms return it with free(). The totals only grow, so an
 * AllocationCounter notes them when it is built and reports the difference. It must be read on the
 * thread that built it, as another thread has totals of its own.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// Thread-local, so no locking is needed and other threads don't disturb a measurement. The
// constant initial values need no code to run first, so allocations made before main() can be
// counted as well.
thread_local size_t allocations = 0;
thread_local size_t allocatedBytes = 0;
// A maximum can't be worked out as a difference like the other two, so the constructor of
// AllocationCounter sets it back to 0.
thread_local size_t largest = 0;

// Reports failure as null, which suits the nothrow forms directly; allocateOrThrow() turns it into
// an exception for the others.
void* allocate (size_t size, std::align_val_t alignment = std::align_val_t (alignof (std::max_align_t))) noexcept
{
    // Counted before the memory is requested and with the size as asked for, so failed requests
    // count and rounding doesn't show.
    ++allocations;
    allocatedBytes += size;
    largest = std::max (size, largest);

    // malloc (0) may return null, which would look like a failure, while operator new must give a
    // valid pointer even for size 0.
    const auto bytes = std::max (size, size_t{ 1 });
    const auto align = (size_t) alignment;

    // malloc already satisfies alignments up to this one. Larger ones have their size rounded up:
    // 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (align <= alignof (std::max_align_t))
        return std::malloc (bytes);

    // aligned_alloc takes only whole multiples of the alignment.
    return std::aligned_alloc (align, (bytes + align - 1) / align * align);
}

void* allocateOrThrow (size_t size, std::align_val_t alignment = std::align_val_t (alignof (std::max_align_t)))
{
    if (auto* memory = allocate (size, alignment))
        return memory;

    throw std::bad_alloc();
}
} // namespace

// Every form is replaced, so that whichever one allocates, the matching one frees with the same
// allocator (the sanitisers' own forms would otherwise meet ours).
void* operator new (size_t size) { return allocateOrThrow (size); }
void* operator new[] (size_t size) { return allocateOrThrow (size); }
void* operator new (size_t size, std::align_val_t alignment) { return allocateOrThrow (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return allocateOrThrow (size, alignment); }
// The nothrow forms skip allocateOrThrow(), so that a failure reaches the caller as null.
void* operator new (size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, alignment); }

// free() accepts memory from both malloc and aligned_alloc, and ignores null, so one call serves
// all delete forms, and the size and alignment arguments aren't needed. Freeing leaves the counts
// as they are.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }

AllocationCounter::AllocationCounter() noexcept : start (allocations), startBytes (allocatedBytes)
{
    largest = 0;
}

size_t AllocationCounter::getCount() const noexcept
{
    return allocations - start;
}

size_t AllocationCounter::getBytes() const noexcept
{
    // Bytes requested, not bytes in use: after allocating 100, freeing them and allocating 50,
    // this gives 150, with a count of 2 and a largest size of 100.
    return allocatedBytes - startBytes;
}

size_t AllocationCounter::getLargestSize() const noexcept
{
    return largest;
}
