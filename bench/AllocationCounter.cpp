// Kept in a translation unit of its own so that no call site sees new and free together.

#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocationCount{0};
std::atomic<std::int64_t> liveBytes{0};
}  // namespace

std::uint64_t allocation_counter::Allocations() { return allocationCount.load(std::memory_order_relaxed); }
std::int64_t allocation_counter::LiveBytes() { return liveBytes.load(std::memory_order_relaxed); }

// new[] and the sized and nothrow forms of the standard library end up in these two.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
