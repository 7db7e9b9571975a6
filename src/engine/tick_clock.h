// The fixed-step clock of the run loop: counts whole ticks of 1/60 s in the time a frame took,
// keeping the remainder for the next frame, so that ticks follow real time whatever the frame
// rate. No SDL here: the loop feeds it the high-resolution counter's readings.
#pragma once

#include <cstdint>

namespace engine::detail {

class TickClock {
  public:
    // `countsPerSecond`: the counter's frequency.
    TickClock(uint64_t countsPerSecond, int ticksPerSecond);

    // The ticks to run for `elapsedCounts` since the last call. After a stall longer than
    // MaxCatchUpTicks the rest of the backlog is dropped: the game pauses rather than races.
    int TicksDue(uint64_t elapsedCounts);

    static constexpr int MaxCatchUpTicks = 8;

  private:
    // Time is kept in counts x ticksPerSecond, so one tick is exactly countsPerSecond units.
    uint64_t countsPerSecond_;
    uint64_t ticksPerSecond_;
    uint64_t backlog_ = 0;
};

}  // namespace engine::detail
