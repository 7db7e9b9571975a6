// What the game lays over a scene that stands still (the pause, the end of a game): a dark veil, a
// title in large letters and lines of text centred across the screen, in the game's own font.
#pragma once

#include <string_view>

#include "engine/image.h"

namespace game {

inline constexpr engine::Color veilTextColor{255, 255, 255, 255};

void DrawVeil(engine::Image& screen);

// The title is drawn once in the font's own size on a small image and then enlarged, as the
// sprites are, so its letters stay sharp.
void DrawLargeTitle(engine::Image& screen, std::string_view title, int baselineY);

void DrawCentredLine(engine::Image& screen, std::string_view text, int baselineY,
                     engine::Color color = veilTextColor);

}  // namespace game
