// Where a picture stands on screen, without drawing it: a frame is enlarged by spriteScale and
// centred at the screen's centre moved by an offset, x from the centre, y downward (groundOffsetY
// puts it on the ground line). And the canvas both characters are drawn on, with where the game
// expects the figure on it. Plain numbers and arithmetic without SDL, shared with the art tools.
// The arithmetic is kept in this order: the tests check exact doubles.
#pragma once

#include "game/constants.h"

namespace game {

// The canvas of both characters: the feet on the row that meets the background's ground line once
// the canvas is enlarged and stood on the ground line, the figure centred on the column at the
// character's position.
inline constexpr int characterCanvasSize = 100;  // its width and its height, in sprite pixels
inline constexpr int feetRow = 57;               // the outline under the soles lies on it
// The character's position is this column's left edge: the middle of the canvas.
inline constexpr int centreColumn = characterCanvasSize / 2;

// A screen rectangle in logical pixels: its top-left corner and its size.
struct Bounds {
    double x = 0, y = 0, width = 0, height = 0;
};

// The box of a picture width x height logical pixels whose centre lies at the screen's centre
// plus (offsetX, offsetY).
constexpr Bounds PlacedBox(double width, double height, double offsetX, double offsetY) {
    return {(screenWidth - width) * 0.5 + offsetX, (screenHeight - height) * 0.5 + offsetY, width,
            height};
}

// The box width x height in the middle of outer.
constexpr Bounds InnerBox(const Bounds& outer, double width, double height) {
    return {(outer.width - width) * 0.5 + outer.x, (outer.height - height) * 0.5 + outer.y, width,
            height};
}

// Strict on every side: boxes that only touch do not overlap.
constexpr bool Overlaps(const Bounds& a, const Bounds& b) {
    return a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y &&
           a.y < b.y + b.height;
}

}  // namespace game
