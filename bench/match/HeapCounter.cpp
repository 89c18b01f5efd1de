// Replaces every form of the global operator new and delete in the match benchmark's binary. The
// counts are relaxed atomics: the analytics start-up check runs on a second thread.
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

// Routes the allocation operators through a few helpers that keep a running total of held bytes
// and its high-water mark. Both sides measure a block with malloc_usable_size, so the total
// balances whatever size was requested.
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void* Counted(void* p)
{
    if (p)
    {
        // fetch_add returns the total before the addition, so the size is added again: 100 held
        // plus a 24-byte block gives 124.
        const std::size_t now =
            gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
        std::size_t peak = gPeak.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once this thread stores its value or
        // another has stored one at least as high.
        while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed))
        {
        }
    }
    return p;
}

void Release(void* p) noexcept
{
    if (p)
    {
        // The size must be read while the block is still allocated.
        gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
        std::free(p);
    }
}

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure here, so zero becomes one byte.
    if (void* p = Counted(std::malloc(size == 0 ? 1 : size)))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at 16 become
    // 32.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = Counted(std::aligned_alloc(a, rounded == 0 ? a : rounded)))
    {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

namespace matchbench
{

std::size_t HeapCounter::Live()
{
    return gLive.load(std::memory_order_relaxed);
}

std::size_t HeapCounter::Peak()
{
    return gPeak.load(std::memory_order_relaxed);
}

void HeapCounter::ResetPeak()
{
    gPeak.store(gLive.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace matchbench

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Failure stays a null return; Counted passes it through uncounted.
    return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
// Memory from aligned_alloc is released with plain free, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
