// The run loop's arithmetic: how many ticks a frame runs, the window's opening size and the
// letterbox. The loop itself runs in run_loop_test.cpp, and in a real window in the end-to-end
// tests under Xvfb.
#include <gtest/gtest.h>

#include "engine/tick_clock.h"
#include "engine/window.h"

namespace {

using engine::detail::Size;
using engine::detail::TickClock;

constexpr uint64_t frequency = 1'000'000'000;  // SDL's counter on Linux counts nanoseconds

uint64_t milliseconds(double ms) {
    return static_cast<uint64_t>(ms * 1e6);
}

TEST(TickClockTest, TicksFollowRealTimeWhateverTheFrameRate) {
    struct Case {
        const char* name;
        double frameMilliseconds;
        int frames;
        int ticks;
    } const cases[] = {
        {"60 Hz display", 1000.0 / 60, 600, 600},
        {"62.5 Hz display (Xvfb)", 16, 625, 600},
        {"144 Hz display", 1000.0 / 144, 1440, 600},
        {"30 frames a second", 1000.0 / 30, 300, 600},
        {"7 ms frames", 7, 1000, 420},
    };
    for (const Case& c : cases) {
        TickClock clock(frequency, 60);
        int ticks = 0;
        for (int i = 0; i < c.frames; ++i) {
            ticks += clock.TicksDue(milliseconds(c.frameMilliseconds));
        }
        EXPECT_NEAR(ticks, c.ticks, 1) << c.name;
    }
}

TEST(TickClockTest, ShortStallsAreCaughtUpAndLongOnesDropped) {
    TickClock clock(frequency, 60);
    EXPECT_EQ(clock.TicksDue(milliseconds(100)), 6);  // a short stall: all of it, in one frame
    EXPECT_EQ(clock.TicksDue(milliseconds(500)), TickClock::MaxCatchUpTicks);
    EXPECT_EQ(clock.TicksDue(milliseconds(17)), 1);  // the backlog beyond is gone
    EXPECT_EQ(clock.TicksDue(uint64_t{1} << 62), TickClock::MaxCatchUpTicks);  // no overflow
    EXPECT_EQ(clock.TicksDue(0), 0);
}

TEST(WindowTest, OpensAtTheRequestedSizeWhereItFitsAndSmallerWhereNot) {
    const Size requested{1536, 1024};
    EXPECT_EQ(engine::detail::FitWindow(requested, {1920, 1200}), requested);
    EXPECT_EQ(engine::detail::FitWindow(requested, {1536, 1024}), requested);
    EXPECT_EQ(engine::detail::FitWindow(requested, {1366, 728}), (Size{1092, 728}));
    EXPECT_EQ(engine::detail::FitWindow(requested, {1280, 1024}), (Size{1280, 853}));
    EXPECT_EQ(engine::detail::FitWindow(requested, {0, 0}), requested);  // unknown display
}

TEST(WindowTest, TheScreenIsLetterboxedIntoTheWindow) {
    const Size screen{1536, 1024};
    auto box = [&](Size drawable) {
        const SDL_Rect r = engine::detail::Letterbox(screen, drawable);
        return std::vector<int>{r.x, r.y, r.w, r.h};
    };
    EXPECT_EQ(box({1536, 1024}), (std::vector<int>{0, 0, 1536, 1024}));
    EXPECT_EQ(box({3072, 2048}), (std::vector<int>{0, 0, 3072, 2048}));    // high-DPI drawable
    EXPECT_EQ(box({1000, 900}), (std::vector<int>{0, 116, 1000, 667}));    // bars above and below
    EXPECT_EQ(box({2000, 1024}), (std::vector<int>{232, 0, 1536, 1024}));  // bars at the sides
    EXPECT_EQ(box({0, 0}), (std::vector<int>{0, 0, 0, 0}));                // minimised
}

}  // namespace
