// The game's window: opened at the requested size where the display has room, scaled down in the
// same proportions where it has not; resizable, high-DPI aware, and showing the screen (a picture
// drawn on the CPU) letterboxed with nearest-neighbour sampling, with one copy per frame: into one
// streaming texture that a GPU renderer scales, or, without a GPU, into the window's own pixels.
// Where those pixels can hold the screen as it is, the frame is drawn straight into them instead,
// and shown with no copy at all.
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
    SDL_Renderer* renderer = nullptr;  // none where frames go into the window's own pixels
    SDL_Texture* texture = nullptr;    // the screen's pixels on the GPU, made at the first frame
    Size textureSize;
    double refreshRate = 0;         // of the window's display, 0 when unknown
    SDL_Surface* locked = nullptr;  // the window's pixels while a frame is drawn into them
};

// Opens the window, with a vsync GPU renderer where there is a GPU (or SDL_RENDER_DRIVER names a
// renderer), with none otherwise. Fails when SDL found no display and fell back to one of its
// invisible drivers, unless the caller asked for that driver by name (SDL_VIDEODRIVER).
quell::Result<Window> OpenWindow(Size size, const std::string& title);
void CloseWindow(Window& window);

// Shows the screen in the window, letterboxed. With a GPU renderer whose driver honours vsync it
// returns at the display's next refresh; otherwise at once.
quell::Status Present(Window& window, Image& screen);

// The window's own pixels, locked for the next frame to be drawn straight into them, where they
// can hold a screen of `size` as it is: no GPU renderer, a window not minimised, of that size, in
// the engine's layout, rows back to back. nullptr where they cannot; the frame is then shown
// through Present. ShowWindowPixels shows the frame and unlocks them.
uint8_t* LockWindowPixels(Window& window, Size size);
quell::Status ShowWindowPixels(Window& window);

}  // namespace engine::detail
