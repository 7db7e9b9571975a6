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

// A frame is drawn at the logical size where the window shows it that large or larger, and at the
// letterbox's own pixels where it shows it smaller.
TEST(WindowTest, ASmallWindowsScreenIsDrawnAtItsOwnPixels) {
    const Size screen{1536, 1024};
    const std::pair<Size, Size> cases[] = {
        {{1536, 1024}, {1536, 1024}}, {{1920, 1200}, {1536, 1024}}, {{3072, 2048}, {1536, 1024}},
        {{1366, 741}, {1112, 741}},   {{1092, 728}, {1092, 728}},   {{1024, 900}, {1024, 683}},
        {{0, 0}, {1536, 1024}},  // minimised
    };
    for (const auto& [drawable, drawn] : cases) {
        EXPECT_EQ(engine::detail::ScreenPictureSize(screen, drawable), drawn)
            << drawable.width << "x" << drawable.height;
    }
}

// The frame (client area and borders) of a window too large for the usable area shrinks in its
// proportions about its centre; moved inside, it lies within the area, and one that fits stays.
TEST(WindowTest, AWindowsFrameIsKeptInsideTheUsableArea) {
    using engine::detail::Borders;
    const Borders openbox{24, 1, 5, 1}, none{};
    const struct {
        const char* name;
        SDL_Rect window;
        Borders borders;
        SDL_Rect usable;
        SDL_Rect shrunk, inside;
    } cases[] = {
        {"fits",
         {192, 88, 1536, 1024},
         openbox,
         {0, 0, 1920, 1200},
         {192, 88, 1536, 1024},
         {192, 88, 1536, 1024}},
        {"a 1366 x 768 laptop",
         {107, 0, 1152, 768},
         openbox,
         {0, 0, 1366, 768},
         {129, 14, 1108, 739},
         {129, 24, 1108, 739}},
        {"a panel at the bottom",
         {0, 0, 1280, 720},
         none,
         {0, 0, 1280, 690},
         {27, 15, 1226, 690},
         {27, 0, 1226, 690}},
        {"a second display to the right",
         {1800, 100, 1536, 1024},
         openbox,
         {1920, 0, 1024, 600},
         {2140, 326, 856, 571},
         {2087, 24, 856, 571}},
        {"no usable area known",
         {10, 10, 300, 200},
         openbox,
         {0, 0, 0, 0},
         {10, 10, 300, 200},
         {10, 10, 300, 200}},
    };
    const auto same = [](SDL_Rect a, SDL_Rect b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    for (const auto& c : cases) {
        const SDL_Rect shrunk = engine::detail::ShrinkFrameToFit(c.window, c.borders, c.usable);
        EXPECT_TRUE(same(shrunk, c.shrunk))
            << c.name << ": " << shrunk.x << "," << shrunk.y << " " << shrunk.w << "x" << shrunk.h;
        if (c.usable.w == 0) {
            continue;
        }
        const SDL_Rect inside = engine::detail::MoveFrameInside(shrunk, c.borders, c.usable);
        EXPECT_TRUE(same(inside, c.inside))
            << c.name << ": " << inside.x << "," << inside.y << " " << inside.w << "x" << inside.h;
        EXPECT_GE(inside.x - c.borders.left, c.usable.x) << c.name;
        EXPECT_GE(inside.y - c.borders.top, c.usable.y) << c.name;
        EXPECT_LE(inside.x + inside.w + c.borders.right, c.usable.x + c.usable.w) << c.name;
        EXPECT_LE(inside.y + inside.h + c.borders.bottom, c.usable.y + c.usable.h) << c.name;
    }
}

}  // namespace
