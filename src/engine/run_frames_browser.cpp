// The browser's run loop: one frame per animation frame of the page (requestAnimationFrame), so
// the browser paces it and nothing spins or sleeps. While the game's still picture is on show an
// animation frame runs the ticks and draws nothing, and the canvas keeps what it showed; a tab in
// the background gets no animation frames at all. The call never returns: the page's event loop
// takes over, and the caller's stack, with the game and the window on it, stays as it is. So the
// run ends here the way main ends it on the desktop: at the game's end with exit status 0, after
// a failure with its line and exit status 1; the page shows either.
#include <emscripten.h>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/process_exit.h"

namespace engine::detail {
namespace {

void runAnimationFrame(void* loop) {
    const auto end = RunFrame(*static_cast<FrameLoop*>(loop));
    if (!end) {
        Log("%s", end.error().Text().c_str());
        ExitProcess(1);
    }
    // A page has no window to close: the loop ends only with the game.
    if (*end == RunEnd::GameOver) {
        ExitProcess(0);
    }
}

}  // namespace

quell::Result<RunEnd> RunFrames(Playable& game, Window& window) {
    FrameLoop loop(game, window);
    // 0 frames per second: at the page's animation frames. Simulating an infinite loop unwinds
    // to the page without running the code after the call or any destructor here.
    emscripten_set_main_loop_arg(runAnimationFrame, &loop, 0, 1);
    return RunEnd::WindowClosed;
}

}  // namespace engine::detail
