#pragma once
// Making fresh memory resident in one step.
//
// A program of millions of blocks fills hundreds of megabytes it has never touched. Touching
// them page by page costs a page fault each, and on a virtual machine a fault is dear; asking
// the kernel for a whole stretch at once is several times cheaper. Memory that is filled soon
// anyway costs nothing more this way.

#include <cstddef>

// Makes the whole pages of [data, data + bytes) resident and writable, without changing what
// they hold. Does nothing where the system cannot do it.
void MakeResident(void* data, std::size_t bytes);
