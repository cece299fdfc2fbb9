#pragma once
// Work cut into parts that run at once, on as many threads as there are processors to run
// them (the calling thread one of them); and how many processors that is.

#include <cstddef>
#include <functional>

// Runs work(0) ... work(parts - 1) and returns once all have ended: part 0 on the calling
// thread, and the others shared out, in turn, among it and up to UsableProcessors() - 1
// threads. What a part throws is thrown here after all have ended (that of the lowest part);
// the parts of a thread that cannot start run on the calling thread.
void RunInParts(std::size_t parts, const std::function<void(std::size_t part)>& work);

// The processors the process may run on (those it is bound to, as taskset binds it), at least
// one: what threads that work at once can count on.
std::size_t UsableProcessors();
