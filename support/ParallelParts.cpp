#include "ParallelParts.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void RunInParts(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    if (parts == 0) return;
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    // As many threads as processors to run them, the caller's among them: thread t runs the
    // parts t, t + count, ...
    const std::size_t count = std::min(parts, UsableProcessors());
    auto runShare = [&](std::size_t first) {
        for (std::size_t part = first; part < parts; part += count) run(part);
    };
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    for (std::size_t t = 1; t < count; ++t) {
        // Reserved: only the thread's start can fail, and then its parts run here.
        try {
            threads.emplace_back(runShare, t);
        } catch (const std::system_error&) {
            runShare(t);
        }
    }
    runShare(0);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

std::size_t UsableProcessors() {
    cpu_set_t bound;
    CPU_ZERO(&bound);
    if (::sched_getaffinity(0, sizeof bound, &bound) == 0 && CPU_COUNT(&bound) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&bound));
    const unsigned online = std::thread::hardware_concurrency();
    return online > 0 ? online : 1;
}
