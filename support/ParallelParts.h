#pragma once
// Work cut into parts that run at once: the first on the calling thread, each other one on a
// thread of its own; and how many processors such threads can count on.

#include <cstddef>
#include <functional>

// Runs work(0) ... work(parts - 1) and returns once all have ended. What a part throws is
// thrown here after all have ended (that of the lowest part); a part whose thread cannot
// start runs on the calling thread.
void RunInParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

// The processors the process may run on (those it is bound to, as taskset binds it), at least
// one: what threads that work at once can count on.
std::size_t UsableProcessors();
