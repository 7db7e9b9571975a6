// The look inside's figures from counter readings alone: nothing until a whole second of frames
// has gone by, then frames, the ticks that moved the game on and a frame's own time, each per
// second. A second is measured from one frame's end to another's.
#include <gtest/gtest.h>

#include "engine/frame_rates.h"

namespace {

constexpr uint64_t countsPerSecond = 1'000'000;

// Frames ending `period` apart after `lastEnd`, each busy for `busy` before its end; the last end.
uint64_t feed(engine::detail::FrameMeter& meter, uint64_t lastEnd, int frames, uint64_t period,
              uint64_t busy, int ticksEachFrame) {
    for (int frame = 0; frame < frames; ++frame) {
        lastEnd += period;
        meter.FrameDone(lastEnd - busy, lastEnd, ticksEachFrame);
    }
    return lastEnd;
}

struct MeterCase {
    const char* name;
    int frames;  // after the first, which only starts the count
    uint64_t period;
    uint64_t busy;
    int ticksEachFrame;
    engine::FrameRates want;
};

TEST(FrameMeter, FiguresCoverTheLastWholeSecond) {
    for (const MeterCase& c : {
             MeterCase{"sixty frames of 4 ms", 60, 16'667, 4'000, 1, {4.0, 60, 60}},
             MeterCase{"paused: frames without ticks", 60, 16'667, 2'500, 0, {2.5, 0, 60}},
             MeterCase{"thirty frames, two ticks each", 30, 33'334, 20'000, 2, {20.0, 60, 30}},
             MeterCase{"not yet a second", 59, 16'667, 4'000, 1, {0, 0, 0}},
         }) {
        engine::detail::FrameMeter meter(countsPerSecond);
        meter.FrameDone(1'000, 5'000, 1);
        feed(meter, 5'000, c.frames, c.period, c.busy, c.ticksEachFrame);
        const engine::FrameRates got = meter.Rates();
        EXPECT_NEAR(got.frameMilliseconds, c.want.frameMilliseconds, 1e-6) << c.name;
        EXPECT_EQ(got.ticksPerSecond, c.want.ticksPerSecond) << c.name;
        EXPECT_EQ(got.framesPerSecond, c.want.framesPerSecond) << c.name;
    }
}

// Each second starts afresh: a slow second after a quick one shows only itself.
TEST(FrameMeter, EachSecondReplacesTheLast) {
    engine::detail::FrameMeter meter(countsPerSecond);
    meter.FrameDone(0, 1'000, 1);
    uint64_t end = feed(meter, 1'000, 60, 16'667, 1'000, 1);
    ASSERT_EQ(meter.Rates().framesPerSecond, 60);
    end = feed(meter, end, 9, 100'000, 50'000, 6);
    EXPECT_EQ(meter.Rates().framesPerSecond, 60) << "the slow second is not over yet";
    feed(meter, end, 1, 100'000, 50'000, 6);
    EXPECT_EQ(meter.Rates().framesPerSecond, 10);
    EXPECT_EQ(meter.Rates().ticksPerSecond, 60);
    EXPECT_NEAR(meter.Rates().frameMilliseconds, 50.0, 1e-6);
}

}  // namespace
