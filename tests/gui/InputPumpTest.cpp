#include <gtest/gtest.h>

#include <chrono>

#include "InputPump.h"

namespace {

// A clock that moves only when told, and counts how often it is read.
struct FakeClock {
    using duration = std::chrono::microseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<FakeClock>;
    static constexpr bool is_steady = true;

    static inline time_point current{};
    static inline int reads = 0;
    static time_point now() {
        ++reads;
        return current;
    }
};

// Lines until the pump next reads the clock and says whether a pass is due.
int LinesUntilDue(InputPump<FakeClock>& pump, int limit) {
    for (int line = 1; line <= limit; ++line)
        if (pump.Due()) return line;
    return -1;
}

}  // namespace

TEST(InputPumpTest, ServesTheFirstLineThenOnlyWhenTimeHasPassed) {
    constexpr int Stride = InputPump<FakeClock>::LinesPerClockRead;
    InputPump<FakeClock> pump;
    pump.Restart();
    EXPECT_TRUE(pump.Due());

    // Long lines: due as soon as the clock is read again, which is not on every line.
    FakeClock::current += std::chrono::seconds(1);
    FakeClock::reads = 0;
    EXPECT_EQ(LinesUntilDue(pump, 10 * Stride), Stride);
    EXPECT_EQ(FakeClock::reads, 1);

    // Short lines: no pass until the interval is over.
    FakeClock::current += std::chrono::milliseconds(4);
    EXPECT_EQ(LinesUntilDue(pump, Stride), -1);
    FakeClock::current += std::chrono::milliseconds(1);
    EXPECT_EQ(LinesUntilDue(pump, Stride), Stride);

    // A new run is served at its first line again.
    pump.Restart();
    EXPECT_TRUE(pump.Due());
}
