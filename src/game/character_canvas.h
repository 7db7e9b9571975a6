// The canvas both characters are drawn on, and where the game expects the figure on it: the feet
// on the row that meets the background's ground line once the canvas is enlarged and stood on the
// ground line, the figure centred on the column at the character's position. Plain numbers without
// SDL, shared with the art tools.
#pragma once

namespace game {

inline constexpr int characterCanvasSize = 100;  // its width and its height, in sprite pixels
inline constexpr int feetRow = 57;               // the outline under the soles lies on it
// The character's position is this column's left edge: the middle of the canvas.
inline constexpr int centreColumn = characterCanvasSize / 2;

}  // namespace game
