// The game's window: opened at the requested size where the display has room, scaled down in the
// same proportions where it has not; resizable, high-DPI aware, and presenting the logical screen
// letterboxed with nearest-neighbour sampling.
#pragma once

#include <SDL.h>

#include <string>

#include "common/error.h"
#include "engine/image.h"

namespace engine::detail {

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// The largest size of the requested proportions, no larger than requested, that fits `room`.
Size FitWindow(Size requested, Size room);

// Where the logical screen lands in the drawable area: as large as fits, centred, bars around.
SDL_Rect Letterbox(Size screen, Size drawable);

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none where frames are drawn on the CPU into the window
    double refreshRate = 0;            // of the window's display, 0 when unknown
};

// Opens the window with a vsync GPU renderer, or with none where the engine draws the frames on
// the CPU into the window's pixels (no GPU: OpenGL itself would draw on the CPU). Fails when SDL
// found no display and fell back to one of its invisible drivers, unless the caller asked for that
// driver by name (SDL_VIDEODRIVER).
quell::Result<Window> OpenWindow(Size size, const std::string& title);
void CloseWindow(Window& window);

// Shows the screen image in the window, letterboxed, and waits for vsync where the driver does.
void Present(Window& window, Image& screen);

}  // namespace engine::detail
