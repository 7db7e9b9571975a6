// What reading each art file again does to a running game: the soldier takes the new file, its
// tags and the first frame of his current animation; the background is replaced; the orc file
// becomes the art that orcs made from then on wear. A file that cannot be used changes nothing,
// and the reader's error comes back for the caller to report.
#pragma once

#include "common/error.h"

namespace game {

class Game;

// Logs the tag lines and the file line of start-up when the file differs from the one in use; a
// file saved again unchanged does nothing. A file whose frame 0 cannot be composed is refused,
// as start-up refuses it.
quell::Status ReloadSoldier(Game& game);

quell::Status ReloadBackground(Game& game);

// Keeps the orc file for the orcs still to come when it reads and its frame 0 composes.
quell::Status ReloadOrcArt(Game& game);

}  // namespace game
