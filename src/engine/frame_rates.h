// How the run loop keeps up, for the game's look inside: measured by the loop with the wall clock,
// so that the game's ticks need none. Each figure covers the last whole second of frames. The
// loop feeds the meter each frame's counter readings and hands what it makes of them to the
// game's Draw. No SDL here.
#pragma once

#include <cstdint>

namespace engine {

// All zero until the loop has run for a second, and in headless runs.
struct FrameRates {
    double frameMilliseconds = 0;  // a frame's own work, events to present, on average
    int ticksPerSecond = 0;        // ticks in which the game moved on: a paused game has none
    int framesPerSecond = 0;
};

}  // namespace engine

namespace engine::detail {

// Counts frames and ticks and sums the frames' own time, from the high-resolution counter's
// readings, and turns them into rates once a second has gone by.
class FrameMeter {
  public:
    explicit FrameMeter(uint64_t countsPerSecond);

    // A frame that started at `start` and was presented at `end`, in which `ticks` ticks moved
    // the game on.
    void FrameDone(uint64_t start, uint64_t end, int ticks);
    // The loop rested, showing nothing new: the rates stay as they are, and the next frame starts
    // a new count rather than spreading the rest's time over it.
    void Hold();
    const FrameRates& Rates() const { return rates_; }

  private:
    uint64_t countsPerSecond_;
    bool started_ = false;
    uint64_t secondStart_ = 0;
    uint64_t busyCounts_ = 0;
    int64_t frames_ = 0;
    int64_t ticks_ = 0;
    FrameRates rates_;
};

}  // namespace engine::detail
