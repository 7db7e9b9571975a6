// Start-up of a game: sound, the background, the soldier's sprite file and his animation ranges,
// the start values of every field and the first orc. Asset paths are relative to the working
// directory ("assets/..."). The window and the run loop are left to the caller.
#pragma once

#include <memory>

#include "common/error.h"
#include "game/game.h"

namespace game {

inline constexpr const char* windowTitle = "Quellbrook - Aseprite Loading";

// A game ready for its first tick, after logging the five animation lines and the sprite line.
// On failure the error's text is the whole line to log before exiting with status 1.
quell::Result<std::unique_ptr<Game>> StartUp();

}  // namespace game
