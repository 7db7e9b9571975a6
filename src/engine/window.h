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

// What the window manager or the system draws around a window's client area.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The client area, in screen coordinates, of a window whose frame (the area and its borders) is
// too large for the usable area of a display (`usable`, no task bar or panel in it): shrunk in its
// own proportions until the frame fits, about the same centre. The window itself where it fits.
SDL_Rect ShrinkFrameToFit(SDL_Rect window, Borders borders, SDL_Rect usable);

// The client area moved, as little as it takes, so that the frame lies inside the usable area.
SDL_Rect MoveFrameInside(SDL_Rect window, Borders borders, SDL_Rect usable);

// Where the logical screen lands in the drawable area: as large as fits, centred, bars around.
SDL_Rect Letterbox(Size screen, Size drawable);

// The size the logical screen is drawn at for a drawable area: its own, or the letterbox's where
// that is smaller, so that a frame for a small window is drawn at the window's own pixels rather
// than shrunk afterwards, which would drop rows and columns of thin strokes, text's among them.
Size ScreenPictureSize(Size screen, Size drawable);

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // none where frames go into the window's own pixels
    SDL_Texture* texture = nullptr;    // the screen's pixels on the GPU, made at the first frame
    Size textureSize;
    double refreshRate = 0;  // of the window's display, 0 when unknown
};

// Opens the window, with a vsync GPU renderer where there is a GPU (or SDL_RENDER_DRIVER names a
// renderer), with none otherwise; its frame, title bar included, inside the usable area of its
// display. Fails when SDL found no display and fell back to one of its invisible drivers, unless
// the caller asked for that driver by name (SDL_VIDEODRIVER).
quell::Result<Window> OpenWindow(Size size, const std::string& title);
void CloseWindow(Window& window);

// After the window went to another display: a frame too large for that display's usable area is
// shrunk and moved inside it; one that fits stays where the player put it. A fullscreen or
// maximised window is left to the system.
void FitFrameToDisplay(SDL_Window* window);

}  // namespace engine::detail
