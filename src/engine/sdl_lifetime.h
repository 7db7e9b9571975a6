// SDL is shut down once, when the process ends normally: SDL_Quit releases what its subsystems
// hold (D-Bus connections among them), which would otherwise show up as leaks at exit. Also the
// leak check's view of the platform libraries underneath SDL.
#pragma once

namespace engine::detail {

// Stops the sound and shuts SDL down; safe to call more than once.
void QuitSdl();
// Ends SDL's video, the window closed; an exit from inside it does not quit SDL again.
void QuitVideo();

// Arranges for QuitSdl at normal process exit; call before initialising any SDL subsystem.
void QuitSdlAtExit();

// In sanitizer builds, keeps the loaded Mesa libraries mapped until exit, so that the leak check
// still sees their globals (and can name what they leave behind); in other builds, nothing. Call
// once a renderer exists.
void KeepGraphicsDriverLoaded();

}  // namespace engine::detail
