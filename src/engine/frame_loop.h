// One pass of the run loop (frame_loop.cpp), shared by the two ways frames are driven: on the
// desktop a loop that vsync or a limiter paces; in a browser, the page's animation frames. Both run
// the same ticks with the same catch-up rule and draw the same screen.
#pragma once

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
};

// The frame's events, the ticks real time asks for since the last frame, and one drawn and
// presented screen. The end of the run once the window is being closed or a tick ended the game;
// nothing more is drawn then.
quell::Result<std::optional<RunEnd>> RunFrame(FrameLoop& loop);

// Runs frames until the window is closed or the game is over (which of the two), or until a tick
// or the platform fails (that error); where the loop never returns, hands the end to `ending`
// (game_loop.h). One definition per platform: run_frames_desktop.cpp, run_frames_browser.cpp.
quell::Result<RunEnd> RunFrames(Playable& game, Window& window, RunEnding ending);

}  // namespace engine::detail
