// The game's window: opened at the requested size where the display has room, scaled down in the
// same proportions where it has not; resizable, high-DPI aware, with a GPU renderer where there
// is a GPU. How a frame reaches it is frame_route.h's.
#pragma once

#include <SDL.h>

#include <string>

#include "common/error.h"

namespace engine::detail {

// The largest logical screen side a game may ask for.
inline constexpr int LargestScreenSide = 16384;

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
    SDL_Renderer* renderer = nullptr;  // none where frames go into the window's own pixels
    SDL_Texture* texture = nullptr;    // the screen's pixels on the GPU, made at the first frame
    Size textureSize;
    double refreshRate = 0;  // of the window's display, 0 when unknown
};

// Opens the window, with a vsync GPU renderer where there is a GPU (or SDL_RENDER_DRIVER names a
// renderer), with none otherwise. Fails when SDL found no display and fell back to one of its
// invisible drivers, unless the caller asked for that driver by name (SDL_VIDEODRIVER).
quell::Result<Window> OpenWindow(Size size, const std::string& title);
void CloseWindow(Window& window);

}  // namespace engine::detail
