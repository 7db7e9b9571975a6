// The run loop: events, then as many fixed ticks as real time asks for, then one drawn and
// presented frame; what calls each frame is the platform's (frame_loop.h). The events also
// switch fullscreen, plug game controllers in and out and tell the game of the window's focus;
// after them the keyboard and the controllers are read once for the frame's ticks.
#include "engine/game_loop.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "common/format.h"
#include "engine/audio_output.h"
#include "engine/controller_state.h"
#include "engine/controllers.h"
#include "engine/frame_loop.h"
#include "engine/fullscreen.h"
#include "engine/image_impl.h"
#include "engine/keyboard_state.h"
#include "engine/log.h"
#include "engine/pointer.h"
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

std::optional<WindowChange> windowChange(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowChange::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowChange::FocusLost;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // also a page whose tab went to the background
            return WindowChange::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return WindowChange::Restored;
        default:
            return std::nullopt;
    }
}

// Handles the frame's events and sets the held keys and the controllers' states.
quell::Result<FrameEvents> handleEvents(Playable& game, detail::Window& window,
                                        detail::Controllers& controllers) {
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
        if (event.type == SDL_WINDOWEVENT) {
            if (const auto change = windowChange(event.window)) {
                game.WindowChanged(*change);
            }
        }
        controllers.Handle(event);
    }
    detail::UpdateHeldKeys();
    detail::UpdatePointer();
    SetConnectedControllers(controllers.States());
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

}  // namespace

namespace detail {

quell::Status DrawFrame(Playable& game, detail::Window& window, std::unique_ptr<Image>& screen) {
    const detail::Size size = logicalSize(game, window.window);
    if (uint8_t* windowPixels = detail::LockWindowPixels(window, size)) {
        Image inWindow(std::make_unique<Image::Impl>(size.width, size.height, windowPixels));
        inWindow.Fill(screenClearColor);
        game.Draw(inWindow);
        inWindow.impl().DrawTarget();  // the clear colour, where nothing was drawn
        return detail::ShowWindowPixels(window);
    }
    if (!screen || screen->Width() != size.width || screen->Height() != size.height) {
        screen = Image::Blank(size.width, size.height);
    }
    screen->Fill(screenClearColor);
    game.Draw(*screen);
    return detail::Present(window, *screen);
}

FrameLoop::FrameLoop(Playable& game, Window& window)
    : game(game),
      window(window),
      clock(SDL_GetPerformanceFrequency(), TicksPerSecond),
      meter(SDL_GetPerformanceFrequency()),
      lastCounted(SDL_GetPerformanceCounter()) {}

quell::Result<std::optional<RunEnd>> RunFrame(FrameLoop& loop) {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    auto events = handleEvents(loop.game, loop.window, loop.controllers);
    if (!events) {
        return quell::Fail(events.error());
    }
    if (events->closing) {
        return RunEnd::WindowClosed;
    }
    // A switch can block for a while (a display or a window manager taking its time) and
    // shows nothing meanwhile: the game pauses across it, rather than jumping ahead or
    // dropping ticks when it is back, and goes on from where the player last saw it.
    loop.lastCounted += events->switchingCounts;
    const uint64_t now = SDL_GetPerformanceCounter();
    int ticksMovingOn = 0;
    for (int ticks = loop.clock.TicksDue(now - loop.lastCounted); ticks > 0; --ticks) {
        const auto tick = loop.game.Update();
        if (!tick) {
            return quell::Fail(tick.error());
        }
        if (*tick == Tick::GameOver) {
            return RunEnd::GameOver;
        }
        ticksMovingOn += *tick == Tick::GoesOn ? 1 : 0;
        // A playback failure noted during a catch-up run ends the loop before the next tick.
        if (auto audio = CheckAudioOutput(); !audio) {
            return quell::Fail(audio.error());
        }
    }
    loop.lastCounted = now;
    if (auto shown = DrawFrame(loop.game, loop.window, loop.screen); !shown) {
        return quell::Fail(shown.error());
    }
    loop.meter.FrameDone(frameStart, SDL_GetPerformanceCounter(), ticksMovingOn);
    PublishFrameRates(loop.meter.Rates());
    loop.controllerSubsystem.StartOnce();
    return std::nullopt;
}

}  // namespace detail

void SetWindowSize(int width, int height) {
    settings().size = {std::clamp(width, 1, largestScreenSide),
                       std::clamp(height, 1, largestScreenSide)};
}

void SetWindowTitle(const std::string& title) {
    settings().title = title;
}

quell::Result<RunEnd> RunGame(Playable& game) {
    detail::QuitSdlAtExit();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return quell::Fail(quell::Format("Cannot start SDL's video: %s", SDL_GetError()));
    }
    auto window = detail::OpenWindow(settings().size, settings().title);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return quell::Fail(window.error());
    }
    const quell::Result<RunEnd> end = detail::RunFrames(game, *window);
    SetConnectedControllers({});  // closed with the loop
    detail::CloseWindow(*window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return end;
}

}  // namespace engine
