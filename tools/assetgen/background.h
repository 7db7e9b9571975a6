// The landscape behind the fight: a dusk sky, two mountain ranges, hills, a pine forest and the
// ground the characters walk on, drawn as pixel art in 10 x 10 blocks on the characters' own grid
// (the ground's top edge, GroundTop, is the screen row under their feet). The bottom of the screen
// and its top-left corner stay quiet, because the health bar and the kill counter are drawn there.
#pragma once

#include "canvas.h"
#include "on_screen.h"

namespace assetgen {

// The 1536 x 1024 picture, opaque, in fewer than 64 colours.
Canvas Background();

}  // namespace assetgen
