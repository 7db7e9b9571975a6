// The soldier's and the orcs' pictures placed on screen (see placed_box.h) and drawn there, and the
// boxes that collide. Facing left mirrors the picture inside that same box.
#pragma once

#include "engine/image.h"
#include "game/constants.h"
#include "game/placed_box.h"

namespace game {

// The placed box of a sprite's current frame enlarged by spriteScale; no sprite counts as 0 x 0.
Bounds SpriteBox(const engine::Image* sprite, double offsetX, double offsetY);

// Draws the sprite enlarged into its placed box, mirrored left to right inside it when
// facingLeft.
void DrawSprite(engine::Image& screen, const engine::Image& sprite, double offsetX, double offsetY,
                bool facingLeft);

}  // namespace game
