// The look inside, for the people who make the art: the boxes the game collides, each character's
// animation and frame, and how the run loop keeps up. F3 shows it and F3 again takes it away;
// --overlay starts the game with it shown. Drawn over the finished scene; when it is off, nothing
// of it is drawn.
#pragma once

#include "engine/frame_rates.h"
#include "engine/image.h"

namespace game {

class Game;
struct Controls;

// The look inside's part of a tick, paused or not: a press of F3 shows or hides it.
void ToggleOverlay(Game& game, const Controls& controls);

// One-pixel outlines of the soldier's body box, of his sword's box while a stroke is live and of
// each orc's box; beside each, its animation tag and frame; at the top right the loop's frame time,
// ticks and frames per second (`rates`) and the orc count.
void DrawOverlay(const Game& game, const engine::FrameRates& rates, engine::Image& screen);

}  // namespace game
