// What a paused game shows over its scene: a dark veil, "Paused" in large letters and the
// controls that play on, in the game's own font; while a recording is watched, also those that
// stop the watching.
#pragma once

#include "engine/image.h"

namespace game {

void DrawPauseVeil(engine::Image& screen, bool watching);

}  // namespace game
