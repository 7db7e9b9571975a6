// The window's settings and RunGame: the window opened, frames run by the platform's loop
// (frame_loop.h) until the run ends, the window closed.
#include "engine/game_loop.h"

#include <SDL.h>

#include <algorithm>

#include "common/format.h"
#include "engine/frame_loop.h"
#include "engine/fullscreen.h"
#include "engine/sdl_lifetime.h"
#include "engine/window.h"
#include "engine/x11_errors.h"

namespace engine {
namespace {

struct WindowSettings {
    detail::Size size{640, 480};
    std::string title;
    bool fullscreen = false;
};

// A function-local static, so it is built on first use and the setters work even when called
// before main; RunGame reads it only when opening the window.
WindowSettings& settings() {
    static WindowSettings windowSettings;
    return windowSettings;
}

}  // namespace

void SetWindowSize(int width, int height) {
    // Each side is clamped into [1, LargestScreenSide]: a width of 0 becomes 1.
    settings().size = {std::clamp(width, 1, detail::LargestScreenSide),
                       std::clamp(height, 1, detail::LargestScreenSide)};
}

void SetWindowTitle(const std::string& title) {
    settings().title = title;
}

void SetWindowFullscreen(bool fullscreen) {
    settings().fullscreen = fullscreen;
}

quell::Result<RunEnd> RunGame(Playable& game, RunEnding ending) {
    // Registered before the video subsystem starts, as QuitSdlAtExit requires.
    detail::QuitSdlAtExit();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return quell::Fail(quell::Format("Cannot start SDL's video: %s", SDL_GetError()));
    }
    detail::LetGoneWindowErrorsPass();
    auto window = detail::OpenWindow(settings().size, settings().title);
    if (!window) {
        // Video was started above, so a failed open still quits it before returning.
        detail::QuitVideo();
        return quell::Fail(window.error());
    }
    if (settings().fullscreen) {
        detail::SwitchFullscreen(window->window);
    }
    const quell::Result<RunEnd> end = detail::RunFrames(game, *window, ending);
    // The window is closed before the video it belongs to is quit; the run's result, success or
    // failure, is returned afterwards.
    detail::CloseWindow(*window);
    detail::QuitVideo();
    return end;
}

}  // namespace engine
