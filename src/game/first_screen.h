// The first screen of a game for a player (--play-again): the scene as the game will start, under
// a veil, with the game's name over it, the controls on the keyboard and on a controller as the
// binding table has them, the best score, and how to start. Nothing moves until the player says
// so: Space, Enter, a controller's Start or a click plays; Esc quits. As on the end screen, for
// half a second it takes no control, so that a key still down from starting the program (the
// Enter of a command typed in a terminal) does not start the game unseen.
#pragma once

#include <cstdint>

#include "engine/image.h"

namespace game {

class Game;
struct Controls;

struct FirstScreen {
    bool shown = false;
    int64_t holdOffTicks = 0;  // left before a control counts
};

void ShowFirstScreen(Game& game);

enum class FirstChoice { Waits, Plays, Quits };

// The first screen's part of a tick. Playing leaves the screen; the game is there already.
FirstChoice UpdateFirstScreen(Game& game, const Controls& controls);

void DrawFirstScreen(int64_t best, engine::Image& screen);

}  // namespace game
