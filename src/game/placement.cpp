/*
 * Turns a sprite frame's size into its placed screen box and draws the sprite there with a
 * scale-and-translate transform, mirrored in place when it faces left.
 */
#include "game/placement.h"

namespace game {

Bounds SpriteBox(const engine::Image* sprite, double offsetX, double offsetY) {
    if (sprite == nullptr) {
        return PlacedBox(0, 0, offsetX, offsetY);
    }
    return PlacedBox(sprite->Width() * spriteScale, sprite->Height() * spriteScale, offsetX,
                     offsetY);
}

void DrawSprite(engine::Image& screen, const engine::Image& sprite, double offsetX, double offsetY,
                bool facingLeft) {
    // Both transforms cover the same box, so a character that turns around does not shift on
    // screen.
    const Bounds box = SpriteBox(&sprite, offsetX, offsetY);
    // Mirrored, source column 0 lands on the box's right edge.
    const engine::GeoM transform =
        facingLeft ? engine::GeoM{-spriteScale, 0, 0, spriteScale, box.x + box.width, box.y}
                   : engine::GeoM{spriteScale, 0, 0, spriteScale, box.x, box.y};
    screen.DrawImage(sprite, transform);
}

}  // namespace game
