// The browser's run loop: one frame per animation frame of the page (requestAnimationFrame), so
// the browser paces it and nothing spins or sleeps. The call never returns: the page's event loop
// takes over, and the caller's stack, with the game and the window on it, stays as it is.
// A failure ends the game the way the desktop's main does: its line, then exit status 1, which the
// page shows.
#include <emscripten.h>

#include "engine/frame_loop.h"
#include "engine/log.h"

namespace engine::detail {
namespace {

void runAnimationFrame(void* loop) {
    auto open = RunFrame(*static_cast<FrameLoop*>(loop));
    if (!open) {
        Fatal("%s", open.error().Text().c_str());
    }
    // A page has no window to close: the loop ends only with the game.
}

}  // namespace

quell::Status RunFrames(Playable& game, Window& window) {
    FrameLoop loop(game, window);
    // 0 frames per second: at the page's animation frames. Simulating an infinite loop unwinds
    // to the page without running the code after the call or any destructor here.
    emscripten_set_main_loop_arg(runAnimationFrame, &loop, 0, 1);
    return {};
}

}  // namespace engine::detail
