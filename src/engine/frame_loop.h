// One pass of the run loop (frame_loop.cpp), shared by the two ways frames are driven: on the
// desktop a loop that vsync or a limiter paces; in a browser, the page's animation frames. Both run
// the same ticks with the same catch-up rule and draw the same screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "common/error.h"
#include "engine/frame_rates.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/input_devices.h"
#include "engine/tick_clock.h"
#include "engine/window.h"

namespace engine::detail {

// What the run loop carries from one frame to the next.
struct FrameLoop {
    FrameLoop(Playable& game, Window& window);

    Playable& game;
    Window& window;
    ControllerSubsystem controllerSubsystem;  // before the devices, whose controllers close first
    InputDevices devices;
    TickClock clock;
    FrameMeter meter;
    std::unique_ptr<Image> screen;
    uint64_t lastCounted;  // the performance counter when ticks were last counted
    // The digest of the still picture on show, nothing when the picture on show may be out of
    // date: the game was moving, or the window was hidden or uncovered since.
    std::optional<uint64_t> stillOnShow;
    // Frames still to be drawn since the window's size changed, still picture or not: some drivers
    // (Mesa's on X11) show a window's new size only from the frame after the first one drawn at it.
    int framesToSettle = 0;
    bool lastTickStoodStill = false;
    // Whether the last frame drew nothing new, its picture still or unseen: the loop may then
    // sleep until an event comes or a tick is due (RestSeconds).
    bool resting = false;
    std::optional<SDL_Event> wokenBy;  // the event that ended the last rest, handled first
    bool hadEvents = false;            // in the last frame: a press may wait for the next tick
};

// The frames drawn after a change of the window's size before the loop rests again: a quarter of a
// second at 60 frames a second, for a window manager that carries out a resize in steps.
inline constexpr int WindowSettleFrames = 15;

// The longest a resting loop sleeps: the game's ticks go on in real time while it rests (a paused
// game still looks at its files), and a longer sleep would leave more ticks due than one frame
// catches up on. One tick short of that, for the time the frame itself takes.
inline constexpr double RestSeconds =
    static_cast<double>(TickClock::MaxCatchUpTicks - 1) / TicksPerSecond;

// The frame's events, the ticks real time asks for since the last frame, and one drawn and
// presented screen; no screen while the window is minimised or hidden, or while the game's still
// picture would draw as the one on show. The end of the run once the window is being closed or a
// tick ended the game; nothing more is drawn then.
quell::Result<std::optional<RunEnd>> RunFrame(FrameLoop& loop);

// Runs frames until the window is closed or the game is over (which of the two), or until a tick
// or the platform fails (that error); where the loop never returns, hands the end to `ending`
// (game_loop.h). One definition per platform: run_frames_desktop.cpp, run_frames_browser.cpp.
quell::Result<RunEnd> RunFrames(Playable& game, Window& window, RunEnding ending);

}  // namespace engine::detail
