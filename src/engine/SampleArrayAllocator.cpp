#include "engine/SampleArrayAllocator.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace
{
// Under AddressSanitizer every array comes from the heap, where a write past its end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool mapsLargeArrays = false;
#elif defined(__has_feature)
constexpr bool mapsLargeArrays = ! __has_feature (address_sanitizer);
#else
constexpr bool mapsLargeArrays = true;
#endif

bool isMapped (size_t bytes)
{
    return mapsLargeArrays && bytes >= SampleArrayAllocator::largeArrayBytes;
}
} // namespace

void* SampleArrayAllocator::allocateZeroed (size_t bytes)
{
    if (! isMapped (bytes))
    {
        auto* memory = ::operator new (bytes);
        std::memset (memory, 0, bytes);
        return memory;
    }

    auto* memory = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

    if (memory == MAP_FAILED)
        throw std::bad_alloc();

    // The kernel maps every page in one call (a fault per page, taken one by one, costs several
    // times more on a virtual machine); writing them then makes the host back them too, so the
    // first render or the audio thread does not pay for it later.
    madvise (memory, bytes, MADV_POPULATE_WRITE);
    std::memset (memory, 0, bytes);

    return memory;
}

void SampleArrayAllocator::release (void* memory, size_t bytes) noexcept
{
    if (memory == nullptr)
        return;

    if (! isMapped (bytes))
        ::operator delete (memory);
    else
        munmap (memory, bytes);
}
