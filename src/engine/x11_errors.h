// The X server's errors about a window that is already gone. SDL sends its wake-up message to the
// game's window from a second connection, and that message can reach the server after the window
// was destroyed; Xlib's default answer to the error is to end the process, with status 1, from
// inside SDL_Quit. Such an error is harmless, so the game lets it pass and leaves every other error
// to the handlers that were there before.
#pragma once

namespace engine::detail {

// Call once SDL's video has started; does nothing where SDL does not draw through X11.
void LetGoneWindowErrorsPass();

}  // namespace engine::detail
