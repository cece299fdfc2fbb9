// Parts run at once: each runs exactly once, and what one throws reaches the caller only after
// every part has ended, that of the lowest part where several throw. The processors such work
// can count on are those the process is bound to.

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ParallelParts.h"

TEST(ParallelPartsTest, RunsEveryPartOnceAndCarriesWhatOneThrowsOut) {
    for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{8}}) {
        std::vector<std::atomic<int>> runs(parts);
        RunInParts(parts, [&](std::size_t part) { ++runs[part]; });
        for (std::size_t part = 0; part < parts; ++part) EXPECT_EQ(runs[part], 1) << parts << " parts, part " << part;
    }

    // Memory running out in a part on a thread of its own: the caller gets it once all ended.
    std::vector<std::atomic<int>> ended(8);
    EXPECT_THROW(RunInParts(8,
                            [&](std::size_t part) {
                                ++ended[part];
                                if (part == 5) throw std::bad_alloc();
                                if (part == 3) throw std::runtime_error("part 3");
                            }),
                 std::runtime_error);
    for (std::size_t part = 0; part < ended.size(); ++part) EXPECT_EQ(ended[part], 1) << part;
}

// Bound to one processor, as taskset binds a process, the threads that work at once can count
// on that one, and parts run on the calling thread; unbound, on at least one.
TEST(ParallelPartsTest, CountsTheProcessorsTheProcessIsBoundTo) {
    EXPECT_GE(UsableProcessors(), std::size_t{1});
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(UsableProcessors(), std::size_t{1});
    // Parts run then on the calling thread alone, each once.
    std::vector<std::thread::id> ranOn(8);
    RunInParts(ranOn.size(), [&](std::size_t part) { ranOn[part] = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(ranOn.size(), std::this_thread::get_id()));
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(UsableProcessors(), static_cast<std::size_t>(CPU_COUNT(&before)));
}
