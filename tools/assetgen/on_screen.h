// Where the game's drawing puts a character's pixels on the screen, worked out from the game's own
// placement: the canvas enlarged spriteScale times and stood on the ground line, and a screen pixel
// covered when its centre falls inside the placed box. The background lays its cells and its
// ground on this grid.
#pragma once

#include "game/constants.h"
#include "game/placed_box.h"

namespace assetgen {

inline constexpr int SpriteScale = static_cast<int>(game::spriteScale);

// The first screen pixel whose centre lies at or beyond `edge`.
constexpr int FirstCoveredPixel(double edge) {
    const double firstCentre = edge - 0.5;
    const int truncated = static_cast<int>(firstCentre);
    return truncated < firstCentre ? truncated + 1 : truncated;
}

struct ScreenCorner {
    int left = 0;
    int top = 0;
};

// The top-left screen pixel of a character's canvas at positionX on the ground line.
constexpr ScreenCorner CharacterCorner(double positionX) {
    constexpr double size = game::characterCanvasSize * game::spriteScale;
    const game::Bounds box = game::PlacedBox(size, size, positionX, game::groundOffsetY);
    return {FirstCoveredPixel(box.x), FirstCoveredPixel(box.y)};
}

// The top edge of the ground: the screen row just under the feet of a character standing on it.
inline constexpr int GroundTop = CharacterCorner(0).top + (game::feetRow + 1) * SpriteScale;

}  // namespace assetgen
