// The run loop: events, then as many fixed ticks as real time asks for, then one drawn and
// presented frame. Vsync paces it where the driver honours it; where frames come back much faster
// than the display could show them, a sleep keeps the loop from spinning a core. The events also
// switch fullscreen and plug game controllers in and out; keyboard and controllers together make
// the held keys the game reads.
#include "engine/game_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/format.h"
#include "engine/audio_output.h"
#include "engine/controllers.h"
#include "engine/fullscreen.h"
#include "engine/keyboard_state.h"
#include "engine/log.h"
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

constexpr Color screenClearColor = {0, 0, 0, 255};
constexpr int largestScreenSide = 16384;
// A frame shorter than this share of the display's refresh period was not paced by vsync.
constexpr double shortestFrameShare = 0.95;
constexpr double defaultRefreshRate = 60;

double secondsSince(uint64_t start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// What the frame's events leave for the loop to do.
struct FrameEvents {
    bool closing = false;
    uint64_t switchingCounts = 0;  // spent switching between the window and fullscreen
};

uint64_t timedFullscreenSwitch(SDL_Window* window) {
    const uint64_t start = SDL_GetPerformanceCounter();
    detail::SwitchFullscreen(window);
    return SDL_GetPerformanceCounter() - start;
}

// Handles the frame's events and sets the held keys.
quell::Result<FrameEvents> handleEvents(detail::Window& window, detail::Controllers& controllers) {
    FrameEvents frame;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            frame.closing = true;
            return frame;
        }
        if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
            detail::NoteAudioDeviceRemoved(event.adevice.which);
        }
        if (event.type == SDL_KEYDOWN && detail::AsksForFullscreenSwitch(event.key)) {
            frame.switchingCounts += timedFullscreenSwitch(window.window);
        }
        controllers.Handle(event);
    }
    detail::UpdateHeldKeys(controllers.Held());
    if (auto audio = detail::CheckAudioOutput(); !audio) {
        return quell::Fail(audio.error());
    }
    return frame;
}

detail::Size logicalSize(Playable& game, SDL_Window* window) {
    detail::Size outside;
    SDL_GetWindowSize(window, &outside.width, &outside.height);
    const auto [width, height] = game.Layout(outside.width, outside.height);
    return {std::clamp(width, 1, largestScreenSide), std::clamp(height, 1, largestScreenSide)};
}

quell::Status drawFrame(Playable& game, detail::Window& window, std::unique_ptr<Image>& screen) {
    const detail::Size size = logicalSize(game, window.window);
    if (!screen || screen->Width() != size.width || screen->Height() != size.height) {
        screen = Image::Blank(size.width, size.height);
    }
    screen->Fill(screenClearColor);
    game.Draw(*screen);
    return detail::Present(window, *screen);
}

quell::Status runFrames(Playable& game, detail::Window& window) {
    detail::TickClock clock(SDL_GetPerformanceFrequency(), TicksPerSecond);
    const double refreshRate = window.refreshRate > 0 ? window.refreshRate : defaultRefreshRate;
    const double shortestFrame = shortestFrameShare / refreshRate;
    std::unique_ptr<Image> screen;
    detail::Controllers controllers;
    uint64_t last = SDL_GetPerformanceCounter();
    for (;;) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        auto events = handleEvents(window, controllers);
        if (!events) {
            return quell::Fail(events.error());
        }
        if (events->closing) {
            return {};
        }
        // A switch can block for a while (a display or a window manager taking its time) and
        // shows nothing meanwhile: the game pauses across it, rather than jumping ahead or
        // dropping ticks when it is back, and goes on from where the player last saw it.
        last += events->switchingCounts;
        const uint64_t now = SDL_GetPerformanceCounter();
        for (int ticks = clock.TicksDue(now - last); ticks > 0; --ticks) {
            if (auto status = game.Update(); !status) {
                return status;
            }
            // A playback failure noted during a catch-up run ends the loop before the next tick.
            if (auto audio = detail::CheckAudioOutput(); !audio) {
                return quell::Fail(audio.error());
            }
        }
        last = now;
        if (auto shown = drawFrame(game, window, screen); !shown) {
            return shown;
        }
        const double frameSeconds = secondsSince(frameStart);
        if (frameSeconds < shortestFrame) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(shortestFrame - frameSeconds));
        }
    }
}

// Without SDL's game controllers the keyboard still plays: a line says why no controller works.
bool startControllers() {
    // The face buttons by position (south, west), also on controllers labelled otherwise.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log("Game controllers cannot be used: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

void SetWindowSize(int width, int height) {
    settings().size = {std::clamp(width, 1, largestScreenSide),
                       std::clamp(height, 1, largestScreenSide)};
}

void SetWindowTitle(const std::string& title) {
    settings().title = title;
}

quell::Status RunGame(Playable& game) {
    detail::QuitSdlAtExit();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return quell::Fail(quell::Format("Cannot start SDL's video: %s", SDL_GetError()));
    }
    auto window = detail::OpenWindow(settings().size, settings().title);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return quell::Fail(window.error());
    }
    const bool controllers = startControllers();
    const quell::Status status = runFrames(game, *window);
    if (controllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    detail::CloseWindow(*window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

}  // namespace engine
