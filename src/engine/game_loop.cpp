// The run loop: events, then as many fixed ticks as real time asks for, then one drawn and
// presented frame. What calls each frame is the platform's (frame_loop.h).
#include "engine/game_loop.h"

#include <SDL.h>

#include <algorithm>

#include "common/format.h"
#include "engine/audio_output.h"
#include "engine/frame_loop.h"
#include "engine/image_impl.h"
#include "engine/keyboard_state.h"
#include "engine/render_context.h"
#include "engine/sdl_lifetime.h"
#include "engine/tick_clock.h"
#include "engine/window.h"

namespace engine {
namespace {

struct WindowSettings {
    detail::Size size{640, 480};
    std::string title;
};

WindowSettings& settings() {
    static WindowSettings windowSettings;
    return windowSettings;
}

constexpr Color screenClearColour = {0, 0, 0, 255};
constexpr int largestScreenSide = 16384;

// Handles the frame's events; false when the window is being closed.
quell::Result<bool> handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return false;
        }
        if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
            detail::NoteAudioDeviceRemoved(event.adevice.which);
        }
    }
    detail::ReadKeyboard();
    if (auto audio = detail::CheckAudioOutput(); !audio) {
        return quell::Fail(audio.error());
    }
    return true;
}

detail::Size logicalSize(Game& game, SDL_Window* window) {
    detail::Size outside;
    SDL_GetWindowSize(window, &outside.width, &outside.height);
    const auto [width, height] = game.Layout(outside.width, outside.height);
    return {std::clamp(width, 1, largestScreenSide), std::clamp(height, 1, largestScreenSide)};
}

void drawFrame(Game& game, detail::Window& window, std::unique_ptr<Image>& screen) {
    const detail::Size size = logicalSize(game, window.window);
    if (!screen || screen->Width() != size.width || screen->Height() != size.height) {
        screen = Image::Blank(size.width, size.height);
        screen->impl().isScreen = true;
    }
    screen->Fill(screenClearColour);
    game.Draw(*screen);
    detail::Present(window, *screen);
}

}  // namespace

namespace detail {

FrameLoop::FrameLoop(Game& game, Window& window)
    : game(game),
      window(window),
      clock(SDL_GetPerformanceFrequency(), TicksPerSecond),
      lastCounted(SDL_GetPerformanceCounter()) {}

quell::Result<bool> RunFrame(FrameLoop& loop) {
    auto open = handleEvents();
    if (!open || !*open) {
        return open;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    for (int ticks = loop.clock.TicksDue(now - loop.lastCounted); ticks > 0; --ticks) {
        if (auto status = loop.game.Update(); !status) {
            return quell::Fail(status.error());
        }
        // A playback failure noted during a catch-up run ends the loop before the next tick.
        if (auto audio = CheckAudioOutput(); !audio) {
            return quell::Fail(audio.error());
        }
    }
    loop.lastCounted = now;
    drawFrame(loop.game, loop.window, loop.screen);
    return true;
}

}  // namespace detail

void SetWindowSize(int width, int height) {
    settings().size = {std::clamp(width, 1, largestScreenSide),
                       std::clamp(height, 1, largestScreenSide)};
}

void SetWindowTitle(const std::string& title) {
    settings().title = title;
}

quell::Status RunGame(Game& game) {
    detail::QuitSdlAtExit();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return quell::Fail(quell::Format("Cannot start SDL's video: %s", SDL_GetError()));
    }
    auto window = detail::OpenWindow(settings().size, settings().title);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return quell::Fail(window.error());
    }
    detail::KeepGraphicsDriverLoaded();
    if (window->renderer != nullptr) {
        detail::UseWindowRenderer(window->renderer);
    } else {
        detail::UseWindowSurface(window->window);
    }
    const quell::Status status = detail::RunFrames(game, *window);
    detail::UseWindowRenderer(nullptr);
    detail::CloseWindow(*window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

void InitHeadless() {
    detail::CurrentRenderer();
}

}  // namespace engine
