// One pass of the run loop: events, then as many fixed ticks as real time asks for, then one drawn
// and shown frame, or none where nothing new would be seen. The events also switch fullscreen, plug
// game controllers in and out, fit the window to a display it was moved to, note the player's
// presses and tell the game of the window's focus;
// after them what the keyboard, the pointer and the controllers hold is read once for the frame's
// ticks.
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

// Every frame shown, for FramesShown.
uint64_t framesShown = 0;

// What the frame's events leave for the loop to do.
struct FrameEvents {
    bool closing = false;
    uint64_t switchingCounts = 0;  // spent switching between the window and fullscreen
    bool pictureLost = false;      // what the window shows must be drawn again
    bool resized = false;          // and drawn over a few frames, while the new size settles
};

// Switches and tells the game where the window ended up; returns the time it took.
uint64_t timedFullscreenSwitch(Playable& game, SDL_Window* window) {
    const uint64_t start = SDL_GetPerformanceCounter();
    const bool fullscreen = SwitchFullscreen(window);
    const uint64_t spent = SDL_GetPerformanceCounter() - start;
    game.WindowChanged(fullscreen ? WindowChange::EnteredFullscreen : WindowChange::LeftFullscreen);
    return spent;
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

// Whether the event leaves the window's picture gone: a window shown or uncovered, or a GPU that
// lost what it held. Drawn again once.
bool losesPicture(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        return true;
    }
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                             event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                             event.window.event == SDL_WINDOWEVENT_RESTORED);
}

// Whether the window's size or display changed: drawn again over the frames that settle it.
bool resizes(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return true;
        default:
            return false;
    }
}

void handleEvent(const SDL_Event& event, Playable& game, Window& window, InputDevices& devices,
                 FrameEvents& frame) {
    if (event.type == SDL_QUIT) {
        frame.closing = true;
        return;
    }
    if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
        NoteAudioDeviceRemoved(event.adevice.which);
    }
    if (event.type == SDL_KEYDOWN && AsksForFullscreenSwitch(event.key)) {
        frame.switchingCounts += timedFullscreenSwitch(game, window.window);
        frame.resized = true;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (const auto change = windowChange(event.window)) {
            game.WindowChanged(*change);
        }
        if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
            FitFrameToDisplay(window.window);
        }
    }
    frame.pictureLost = frame.pictureLost || losesPicture(event);
    frame.resized = frame.resized || resizes(event);
    devices.Handle(event);
}

// Handles the frame's events, the one that ended a rest first, and reads the held input.
quell::Result<FrameEvents> handleEvents(FrameLoop& loop) {
    FrameEvents frame;
    SDL_Event event;
    loop.hadEvents = loop.wokenBy.has_value() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (loop.wokenBy) {
        event = *loop.wokenBy;
        loop.wokenBy.reset();
        handleEvent(event, loop.game, loop.window, loop.devices, frame);
    }
    while (!frame.closing && SDL_PollEvent(&event) != 0) {
        handleEvent(event, loop.game, loop.window, loop.devices, frame);
    }
    if (frame.closing) {
        return frame;
    }
    loop.devices.ReadHeld();
    if (auto audio = CheckAudioOutput(); !audio) {
        return quell::Fail(audio.error());
    }
    return frame;
}

bool unseen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// A still picture is drawn again only when what the game draws changed since the picture on show
// (its digest differs), or the window needs it. True when it was shown.
quell::Result<bool> showStillFrame(FrameLoop& loop) {
    const uint64_t digest = DigestOfFrame(loop.game, loop.meter.Rates(), loop.window);
    if (digest == loop.stillOnShow && loop.framesToSettle == 0) {
        return false;
    }
    if (auto shown = DrawFrame(loop.game, loop.meter.Rates(), loop.window, loop.screen); !shown) {
        return quell::Fail(shown.error());
    }
    loop.stillOnShow = digest;
    return true;
}

// Draws and shows the frame, unless nothing new would be seen: the window is minimised or hidden,
// or the game's still picture would draw as the one on show and the window has settled. Either
// way the loop may rest.
quell::Status showFrame(FrameLoop& loop, uint64_t frameStart, int ticksMovingOn) {
    bool shown = false;
    if (unseen(loop.window.window)) {
        loop.stillOnShow.reset();
    } else if (loop.game.PictureStandsStill()) {
        auto still = showStillFrame(loop);
        if (!still) {
            return quell::Fail(still.error());
        }
        shown = *still;
    } else {
        if (auto drawn = DrawFrame(loop.game, loop.meter.Rates(), loop.window, loop.screen);
            !drawn) {
            return drawn;
        }
        loop.stillOnShow.reset();
        shown = true;
    }
    loop.resting = !shown;
    if (loop.resting) {
        // The frame rates on show stay as they were, and the count starts afresh after the rest.
        loop.meter.Hold();
        return {};
    }
    ++framesShown;
    loop.framesToSettle = std::max(loop.framesToSettle - 1, 0);
    loop.meter.FrameDone(frameStart, SDL_GetPerformanceCounter(), ticksMovingOn);
    return {};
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
    auto events = handleEvents(loop);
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
    if (events->pictureLost) {
        loop.stillOnShow.reset();
    }
    if (events->resized) {
        loop.framesToSettle = WindowSettleFrames;
    }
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
        if (*tick == Tick::Quit) {
            return RunEnd::WindowClosed;
        }
        const bool playsOn = loop.lastTickStoodStill && *tick == Tick::GoesOn;
        loop.lastTickStoodStill = *tick == Tick::StoodStill;
        ticksMovingOn += *tick == Tick::GoesOn ? 1 : 0;
        // A playback failure noted during a catch-up run ends the loop before the next tick.
        if (auto audio = CheckAudioOutput(); !audio) {
            return quell::Fail(audio.error());
        }
        // The time still due was spent standing still: play goes on from here, catching up none
        // of it, however long the loop rested.
        if (playsOn) {
            break;
        }
    }
    loop.lastCounted = now;
    if (auto shown = showFrame(loop, frameStart, ticksMovingOn); !shown) {
        return quell::Fail(shown.error());
    }
    loop.controllerSubsystem.StartOnce();
    return std::nullopt;
}

}  // namespace engine::detail

namespace engine {

uint64_t FramesShown() {
    return detail::framesShown;
}

}  // namespace engine
