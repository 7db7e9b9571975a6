// One pass of the run loop: events, then as many fixed ticks as real time asks for, then one drawn
// and shown frame. The events also switch fullscreen, plug game controllers in and out, note the
// player's presses and tell the game of the window's focus; after them what the keyboard, the
// pointer and the controllers hold is read once for the frame's ticks.
#include "engine/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/audio_output.h"
#include "engine/frame_route.h"
#include "engine/fullscreen.h"
#include "engine/stop_request.h"

namespace engine::detail {
namespace {

// What the frame's events leave for the loop to do.
struct FrameEvents {
    bool closing = false;
    uint64_t switchingCounts = 0;  // spent switching between the window and fullscreen
};

uint64_t timedFullscreenSwitch(SDL_Window* window) {
    const uint64_t start = SDL_GetPerformanceCounter();
    SwitchFullscreen(window);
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

// Handles the frame's events and reads the held input.
quell::Result<FrameEvents> handleEvents(Playable& game, Window& window, InputDevices& devices) {
    FrameEvents frame;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            frame.closing = true;
            return frame;
        }
        if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
            NoteAudioDeviceRemoved(event.adevice.which);
        }
        if (event.type == SDL_KEYDOWN && AsksForFullscreenSwitch(event.key)) {
            frame.switchingCounts += timedFullscreenSwitch(window.window);
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (const auto change = windowChange(event.window)) {
                game.WindowChanged(*change);
            }
        }
        devices.Handle(event);
    }
    devices.ReadHeld();
    if (auto audio = CheckAudioOutput(); !audio) {
        return quell::Fail(audio.error());
    }
    return frame;
}

}  // namespace

FrameLoop::FrameLoop(Playable& game, Window& window)
    : game(game),
      window(window),
      clock(SDL_GetPerformanceFrequency(), TicksPerSecond),
      meter(SDL_GetPerformanceFrequency()),
      lastCounted(SDL_GetPerformanceCounter()) {}

quell::Result<std::optional<RunEnd>> RunFrame(FrameLoop& loop) {
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    auto events = handleEvents(loop.game, loop.window, loop.devices);
    if (!events) {
        return quell::Fail(events.error());
    }
    // A stop signal ends the run as a closed window does, with the same clean-up.
    if (events->closing || StopRequested()) {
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

}  // namespace engine::detail
