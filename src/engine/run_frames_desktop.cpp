// The desktop's run loop: frames one after another. Where the GPU renderer's driver honours vsync,
// showing a frame waits for the display's refresh and that paces the loop; where a frame comes
// back sooner than the display could show it (the window's own pixels, which have no vsync, or a
// driver that ignores it), a sleep to the refresh period keeps the loop from spinning a core.
#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/frame_loop.h"

namespace engine::detail {
namespace {

// A frame shorter than this share of the display's refresh period was not paced by vsync.
constexpr double shortestFrameShare = 0.95;
constexpr double defaultRefreshRate = 60;

double secondsSince(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

quell::Result<RunEnd> RunFrames(Playable& game, Window& window, RunEnding /*ending*/) {
    const double refreshRate = window.refreshRate > 0 ? window.refreshRate : defaultRefreshRate;
    const double shortestFrame = shortestFrameShare / refreshRate;
    FrameLoop loop(game, window);
    for (;;) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        auto end = RunFrame(loop);
        if (!end) {
            return quell::Fail(end.error());
        }
        if (*end) {
            return **end;
        }
        const double frameSeconds = secondsSince(frameStart);
        if (frameSeconds < shortestFrame) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(shortestFrame - frameSeconds));
        }
    }
}

}  // namespace engine::detail
