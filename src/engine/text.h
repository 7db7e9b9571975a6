// Text in the 7 x 13 fixed-width bitmap font: each character advances 7 pixels, its glyph cell is
// 6 wide and covers 11 rows above the baseline and 2 below. Characters outside U+0020..U+007E are
// drawn as a replacement glyph. Pixels around the glyphs stay untouched. On a screen held at a
// small window's resolution the text is drawn at that resolution, each font pixel one whole pixel
// at least, so it reads the same at any window size; it then covers more of the scene than at full
// size, about the same place.
#pragma once

#include <string_view>

#include "engine/image.h"

namespace engine {

// (x, y) is the start of the baseline.
void DrawText(Image& target, std::string_view text, int x, int y, Color color);

// How far DrawText moves the pen over `text`: 7 pixels a character, each replacement glyph
// included, so text can be centred or right-aligned.
int TextWidth(std::string_view text);

}  // namespace engine
