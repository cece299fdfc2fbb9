#include "Resident.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Linux 5.14 and later; older kernels answer EINVAL, and the pages come in as they are touched.
constexpr int PopulateWrite = 23;  // MADV_POPULATE_WRITE
// Below this the single call saves next to nothing.
constexpr std::size_t WorthIt = std::size_t{64} << 10;

}  // namespace

void MakeResident(void* data, std::size_t bytes) {
#if defined(__linux__)
    if (bytes < WorthIt) return;
    static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (start + bytes) & ~(pageSize - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, PopulateWrite);
#else
    (void)data;
    (void)bytes;
#endif
}
