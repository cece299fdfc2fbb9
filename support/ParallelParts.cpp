#include "ParallelParts.h"

#include <sched.h>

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
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part) {
        // Reserved: only the thread's start can fail, and then the part runs here.
        try {
            threads.emplace_back(run, part);
        } catch (const std::system_error&) {
            run(part);
        }
    }
    run(0);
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
