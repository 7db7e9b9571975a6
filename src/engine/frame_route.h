// How a frame reaches the screen. ChooseFrameRoute decides it, each frame, from what the window
// can do now, fallbacks included; the drawing then follows the route it is given. Each way is one
// small function in frame_route.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "common/error.h"
#include "engine/frame_rates.h"
#include "engine/game_loop.h"
#include "engine/image.h"
#include "engine/window.h"

namespace engine::detail {

enum class FrameRoute {
    Hidden,        // a minimised window: nothing is shown, and the loop draws no frame for it
    WindowPixels,  // no GPU renderer, window pixels of the screen's size and layout, rows back to
                   // back: drawn straight into them, shown with no copy
    RowCopy,       // the same but with padded rows: drawn on the screen, copied row by row
    ScaledBlit,    // no GPU renderer, window pixels of another size or layout, or pixels SDL does
                   // not lend: drawn on the screen, scaled into their letterbox by SDL's blit
    Texture,       // a GPU renderer: drawn on the screen, copied once into a streaming texture that
                   // the GPU scales into the letterbox
};

// What the window can take a frame by, now.
struct WindowAbilities {
    bool minimised = false;
    bool renderer = false;      // a GPU renderer
    bool pixels = false;        // window pixels that SDL lends to be written
    Size pixelsSize;            // theirs, when lent
    bool engineLayout = false;  // four bytes a pixel in the engine's order
    int pitch = 0;              // bytes from one row to the next
};

WindowAbilities AbilitiesOf(Window& window);
// `screen` is the size of the screen's picture (ScreenPictureSize).
FrameRoute ChooseFrameRoute(const WindowAbilities& window, Size screen);
FrameRoute ChooseFrameRoute(Window& window, Size screen);

// Draws the game's frame on the logical screen, held at the window's own pixels where the window
// shows it smaller (`screen` is kept from frame to frame for the ways that draw on a screen of
// their own), and shows it the way ChooseFrameRoute decides.
quell::Status DrawFrame(Playable& game, const FrameRates& rates, Window& window,
                        std::unique_ptr<Image>& screen);

// A digest of what the game's Draw draws for this frame, on a logical screen that records the
// drawing calls rather than drawing them: two frames with the same digest look the same. Cheap
// enough for every frame of a still picture.
uint64_t DigestOfFrame(Playable& game, const FrameRates& rates, Window& window);

// Shows a finished screen the way ChooseFrameRoute decides (a copy where the frame would have
// been drawn straight into the window's pixels). With a GPU renderer whose driver honours vsync it
// returns at the display's next refresh; otherwise at once.
quell::Status Present(Window& window, Image& screen);

}  // namespace engine::detail
