// Switching between the window and borderless fullscreen on the window's current display (no
// change of video mode). The screen stays letterboxed with nearest-neighbour sampling in either:
// the present fetches the window's size again each frame.
#pragma once

#include <SDL.h>

namespace engine::detail {

// Whether the key press asks for the switch: F11, or Alt+Enter (either Enter key), not repeats
// of a held key, which would flip the window back and forth.
bool AsksForFullscreenSwitch(const SDL_KeyboardEvent& key);

// Switches to fullscreen from the window, or back, and says whether the window is in fullscreen
// afterwards. A failure is logged and the game goes on in the mode it was in.
bool SwitchFullscreen(SDL_Window* window);

}  // namespace engine::detail
