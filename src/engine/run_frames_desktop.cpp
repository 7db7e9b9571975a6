// The desktop's run loop: frames one after another. Where the GPU renderer's driver honours vsync,
// showing a frame waits for the display's refresh and that paces the loop; where a frame comes
// back sooner than the display could show it (the window's own pixels, which have no vsync, or a
// driver that ignores it), a sleep to the refresh period keeps the loop from spinning a core. A
// frame that showed nothing new (a still picture on show, a minimised window) is followed by a
// rest: the loop sleeps until an event comes or the game's ticks are due.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

void sleepFor(double seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

// Whether SDL's wait for events would poll, every millisecond, rather than sleep: it reads
// joysticks, game controllers among them, by polling while one is plugged in.
bool eventWaitPolls() {
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0;
}

// Sleeps until an event comes, which the next frame handles first, or until `seconds` have gone
// by. Where the wait would poll, it sleeps one refresh period instead and leaves the controllers
// to the next frame.
void rest(FrameLoop& loop, double seconds, double refreshPeriod) {
    if (eventWaitPolls()) {
        sleepFor(std::min(seconds, refreshPeriod));
        return;
    }
    const int milliseconds = std::max(1, static_cast<int>(std::lround(seconds * 1000)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        loop.wokenBy = event;
    }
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
        if (loop.resting) {
            // A press that came since the last tick is seen by the next one, which is then not
            // left to wait for the end of a whole rest.
            const double longest = loop.hadEvents ? 1.0 / TicksPerSecond : RestSeconds;
            rest(loop, longest - frameSeconds, 1 / refreshRate);
        } else {
            sleepFor(shortestFrame - frameSeconds);
        }
    }
}

}  // namespace engine::detail
