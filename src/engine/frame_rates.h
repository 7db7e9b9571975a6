// How the run loop keeps up, for the game's look inside: measured by the loop with the wall clock,
// so that the game's ticks need none. Each figure covers the last whole second of frames.
#pragma once

namespace engine {

struct FrameRates {
    double frameMilliseconds = 0;  // a frame's own work, events to present, on average
    int ticksPerSecond = 0;        // ticks in which the game moved on: a paused game has none
    int framesPerSecond = 0;
};

// All zero until the loop has run for a second, and in headless runs.
FrameRates RecentFrameRates();

}  // namespace engine
