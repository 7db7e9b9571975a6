// The landscape behind the fight: a dusk sky, two mountain ranges, hills, a pine forest and the
// ground the characters walk on, drawn as pixel art in 10 x 10 blocks on the characters' own grid
// (the ground's top edge is screen row 797, where their feet stand). The bottom of the screen and
// its top-left corner stay quiet, because the health bar and the kill counter are drawn there.
#pragma once

#include "canvas.h"

namespace assetgen {

inline constexpr int ScreenWidth = 1536;
inline constexpr int ScreenHeight = 1024;
inline constexpr int GroundTop = 797;

// The 1536 x 1024 picture, opaque, in fewer than 64 colours.
Canvas Background();

}  // namespace assetgen
