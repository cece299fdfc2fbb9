#pragma once
// Waiting a short while for another thread by spinning rather than asleep: where the other
// thread gets there within microseconds, neither side pays for a system call, and the other
// side does not wake this one (on a virtual machine, an interrupt to another processor).

#include <chrono>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

inline void PauseSpinning() {
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// Whether ready() came to hold within about time, asking it over and over.
template <typename Ready>
bool SpinFor(const Ready& ready, std::chrono::microseconds time) {
    if (ready()) return true;
    const auto until = std::chrono::steady_clock::now() + time;
    do {
        for (int spin = 0; spin < 64; ++spin) {
            if (ready()) return true;
            PauseSpinning();
        }
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}
