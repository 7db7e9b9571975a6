// How a frame reaches the screen. ChooseFrameRoute is the one place that decides it, each frame,
// from the window as it is now; each way is one small function in frame_route.cpp.
#pragma once

#include <memory>

#include "common/error.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/window.h"

namespace engine::detail {

enum class FrameRoute {
    Hidden,        // a minimised window: the frame is drawn as usual and shown nowhere
    WindowPixels,  // no GPU renderer, window pixels of the screen's size and layout, rows back to
                   // back: drawn straight into them, shown with no copy
    RowCopy,       // the same but with padded rows: drawn on the screen, copied row by row
    ScaledBlit,    // no GPU renderer, window pixels of another size or layout: drawn on the
                   // screen, scaled into their letterbox by SDL's blit
    Texture,       // a GPU renderer: drawn on the screen, copied once into a streaming texture that
                   // the GPU scales into the letterbox
};

FrameRoute ChooseFrameRoute(Window& window, Size screen);

// Draws the game's frame on the logical screen (`screen` is kept from frame to frame for the ways
// that draw on a screen of their own) and shows it the way ChooseFrameRoute decides.
quell::Status DrawFrame(Playable& game, Window& window, std::unique_ptr<Image>& screen);

// Shows a finished screen the way ChooseFrameRoute decides (a copy where the frame would have
// been drawn straight into the window's pixels). With a GPU renderer whose driver honours vsync it
// returns at the display's next refresh; otherwise at once.
quell::Status Present(Window& window, Image& screen);

}  // namespace engine::detail
