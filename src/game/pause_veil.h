// What a paused game shows over its scene: a dark veil, "Paused" in large letters and the
// controls that play on, in the game's own font.
#pragma once

#include "engine/image.h"

namespace game {

void DrawPauseVeil(engine::Image& screen);

}  // namespace game
