// F3 shows the look inside and F3 again takes it away; --overlay starts the game with it shown.
#pragma once

namespace game {

class Game;
struct Controls;

// The look inside's part of a tick: a press of F3 shows or hides it.
void ToggleOverlay(Game& game, const Controls& controls);

}  // namespace game
