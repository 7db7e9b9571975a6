/*
 * Recognises the key press that asks to switch fullscreen, then flips the window between a window
 * and desktop fullscreen and reports which mode it ended in.
 */
#include "engine/fullscreen.h"

#include "engine/log.h"

namespace engine::detail {

bool AsksForFullscreenSwitch(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat != 0) {
        return false;
    }
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    // F11 counts with any modifiers held; Enter counts only with either Alt key down.
    return code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

bool SwitchFullscreen(SDL_Window* window) {
    // Desktop fullscreen also sets the SDL_WINDOW_FULLSCREEN bit, so this test catches both kinds.
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log("Cannot switch %s: %s", fullscreen ? "back to the window" : "to fullscreen",
            SDL_GetError());
        // The switch failed, so the window stays in its old mode.
        return fullscreen;
    }
    return !fullscreen;
}

}  // namespace engine::detail
