// The browser's run loop: one frame per animation frame of the page (requestAnimationFrame), so
// the browser paces it and nothing spins or sleeps. While the game's still picture is on show an
// animation frame runs the ticks and draws nothing, and the canvas keeps what it showed; a tab in
// the background gets no animation frames at all. The call never returns: the page's event loop
// takes over, and the caller's stack, with the game and the window on it, stays as it is. So the
// run's end goes to the caller's ending here, as main hands it the end on the desktop; the page
// shows the process's end.
#include <emscripten.h>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"

namespace engine::detail {
namespace {

struct BrowserLoop {
    FrameLoop frames;
    RunEnding ending;
};

int endingWithoutCaller(const quell::Result<RunEnd>& end) {
    if (!end) {
        Log("%s", end.error().Text().c_str());
        return 1;
    }
    return 0;
}

void runAnimationFrame(void* state) {
    auto& loop = *static_cast<BrowserLoop*>(state);
    const auto frame = RunFrame(loop.frames);
    // A page has no window to close: the loop ends only with the game or a failure.
    if (frame && !*frame) {
        return;
    }
    const quell::Result<RunEnd> end =
        frame ? quell::Result<RunEnd>(**frame) : quell::Result<RunEnd>(quell::Fail(frame.error()));
    ExitProcess(loop.ending(end));
}

}  // namespace

quell::Result<RunEnd> RunFrames(Playable& game, Window& window, RunEnding ending) {
    BrowserLoop loop{FrameLoop(game, window), ending != nullptr ? ending : endingWithoutCaller};
    // 0 frames per second: at the page's animation frames. Simulating an infinite loop unwinds
    // to the page without running the code after the call or any destructor here.
    emscripten_set_main_loop_arg(runAnimationFrame, &loop, 0, 1);
    return RunEnd::WindowClosed;
}

}  // namespace engine::detail
