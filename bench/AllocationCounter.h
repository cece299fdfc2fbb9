#pragma once
// Counts the program's heap use: this library replaces the global operator new and delete
// of whatever executable links it. Single numbers for the whole process, read at any time.

#include <cstdint>

namespace allocation_counter {

// operator new calls so far.
std::uint64_t Allocations();
// Bytes of the blocks now held through operator new (usable sizes, as malloc gives them).
std::int64_t LiveBytes();

}  // namespace allocation_counter
