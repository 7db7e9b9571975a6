// The clock the frame and hitch benchmarks read: the CPU time of the calling thread. The machines
// these run on are shared and busy, and wall-clock samples there mostly measure the scheduler;
// the game and SDL's software renderer draw on this one thread, so its CPU time is the work
// itself. Set BENCH_WALL_CLOCK=1 in the environment to time by the wall clock instead.
#pragma once

#include <cstdlib>
#include <ctime>

namespace bench {

inline bool WallClockWanted() {
    static const bool wanted = std::getenv("BENCH_WALL_CLOCK") != nullptr;
    return wanted;
}

// Milliseconds on the chosen clock, from an arbitrary origin.
inline double NowMs() {
    timespec now{};
    clock_gettime(WallClockWanted() ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline const char* ClockName() {
    return WallClockWanted() ? "wall clock" : "thread CPU time";
}

}  // namespace bench
