#include "Prefetch.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

bool HasPrefetchW() {
#if defined(__x86_64__)
    // CPUID 8000_0001h, ECX bit 8: PREFETCH and PREFETCHW (AMD since the K8, Intel since
    // Broadwell).
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (ecx & (1u << 8)) != 0;
#else
    return false;
#endif
}

}  // namespace

const bool ProcessorPrefetchesToWrite = HasPrefetchW();
