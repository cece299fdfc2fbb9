#pragma once
// Decides when a running conversion lets the window handle its input. A full event pass per
// line would cost more than the line itself on a long program, so the pass is due only once
// a few milliseconds have gone by, and the clock is read only every few lines.

#include <chrono>

template <class Clock = std::chrono::steady_clock>
class InputPump {
public:
    static constexpr int LinesPerClockRead = 32;
    static constexpr auto Interval = std::chrono::milliseconds(5);

    // The first line of a run always gets a pass, so input that was waiting when the run
    // started (an early abort) is served before anything is converted.
    void Restart() {
        linesUntilRead_ = 0;
        started_ = false;
    }

    // Called once per line; true when the event pass is due now.
    bool Due() {
        if (linesUntilRead_ > 0) {
            --linesUntilRead_;
            return false;
        }
        linesUntilRead_ = LinesPerClockRead - 1;
        const auto now = Clock::now();
        if (started_ && now - last_ < Interval) return false;
        started_ = true;
        last_ = now;
        return true;
    }

private:
    int linesUntilRead_ = 0;
    bool started_ = false;
    typename Clock::time_point last_{};
};
