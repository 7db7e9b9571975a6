/*
 * Turns elapsed counter readings into whole fixed-step ticks, carrying leftover units between
 * calls and capping each call at MaxCatchUpTicks.
 */
#include "engine/tick_clock.h"

#include <algorithm>

namespace engine::detail {

TickClock::TickClock(uint64_t countsPerSecond, int ticksPerSecond)
    : countsPerSecond_(std::max<uint64_t>(countsPerSecond, 1)),
      ticksPerSecond_(static_cast<uint64_t>(std::max(ticksPerSecond, 1))) {}

int TickClock::TicksDue(uint64_t elapsedCounts) {
    const uint64_t limit = countsPerSecond_ * MaxCatchUpTicks;
    // Compare before multiplying: a suspended machine can report hours.
    const uint64_t elapsed =
        elapsedCounts >= limit / ticksPerSecond_ ? limit : elapsedCounts * ticksPerSecond_;
    // Capping keeps at most MaxCatchUpTicks ticks plus part of one; e.g. at 1000 counts/s and 60
    // ticks/s, 50 counts give 3000 units: 3 ticks, remainder 0.
    backlog_ = std::min(backlog_ + elapsed, limit + countsPerSecond_ - 1);
    const uint64_t ticks = backlog_ / countsPerSecond_;
    backlog_ %= countsPerSecond_;
    return static_cast<int>(ticks);
}

}  // namespace engine::detail
