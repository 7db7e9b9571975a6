#include "engine/frame_rates.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

FrameMeter::FrameMeter(uint64_t countsPerSecond)
    : countsPerSecond_(std::max(countsPerSecond, uint64_t{1})) {}

void FrameMeter::FrameDone(uint64_t start, uint64_t end, int ticks) {
    // From one frame's end to another's: the first frame only starts the count.
    if (!started_) {
        started_ = true;
        secondStart_ = end;
        return;
    }
    busyCounts_ += end - start;
    frames_ += 1;
    ticks_ += ticks;
    const uint64_t elapsed = end - secondStart_;
    if (elapsed < countsPerSecond_) {
        return;
    }
    // Scaled to one second: a frame rarely ends on the second exactly.
    const double seconds = static_cast<double>(elapsed) / static_cast<double>(countsPerSecond_);
    rates_.frameMilliseconds = 1000.0 * static_cast<double>(busyCounts_) /
                               static_cast<double>(countsPerSecond_) / static_cast<double>(frames_);
    rates_.ticksPerSecond = static_cast<int>(std::lround(static_cast<double>(ticks_) / seconds));
    rates_.framesPerSecond = static_cast<int>(std::lround(static_cast<double>(frames_) / seconds));
    secondStart_ = end;
    busyCounts_ = 0;
    frames_ = 0;
    ticks_ = 0;
}

void FrameMeter::Hold() {
    started_ = false;
    busyCounts_ = 0;
    frames_ = 0;
    ticks_ = 0;
}

}  // namespace engine::detail
