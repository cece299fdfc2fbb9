#pragma once
// Asking for memory ahead of its use, where another thread's core last had it: a load of such
// a line otherwise waits for it to come from that core (a good part of a microsecond where the
// two cores share no cache). Memory to be written for another core: StreamedWords.h.

#include <cstddef>
#include <cstdint>

// The cache line at at, to be read.
inline void PrefetchToRead(const void* at) { __builtin_prefetch(at, 0); }

// The cache lines of the bytes from at on, to be read: the line each of them stands in,
// where the bytes start anywhere in a line.
inline void PrefetchToRead(const void* at, std::size_t bytes) {
    constexpr std::uintptr_t LineBytes = 64;
    const auto start = reinterpret_cast<std::uintptr_t>(at);
    for (std::uintptr_t line = start & ~(LineBytes - 1); line < start + bytes; line += LineBytes)
        __builtin_prefetch(reinterpret_cast<const void*>(line), 0);
}
