// The player's own folder for the game's files, made when missing: on Linux
// $XDG_DATA_HOME/quellbrook/ (else ~/.local/share/quellbrook/), on Windows under %APPDATA%.
#pragma once

#include <string>

#include "common/error.h"

namespace engine {

// The folder's path, ending in the platform's separator, or why there is none (no home, a
// read-only one).
quell::Result<std::string> UserFolder();

}  // namespace engine
