// The end of a game for a player who plays again (--play-again): the last scene stays under a
// veil with "Game Over", the orcs killed, the best score ("New best!" when this game beat it) and
// how to go on. Space, Enter, a controller's Start or a click plays again; R watches the best game
// when its recording is kept; Esc quits. For half a second it takes no control, so that a sword
// key still hammered does not skip it: only a press that comes after that counts.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/game_loop.h"
#include "engine/image.h"
#include "game/constants.h"

namespace game {

class Game;
struct Controls;

inline constexpr int64_t endHoldOffTicks = engine::TicksPerSecond / 2;

// The row below the line of controls, left free for one more choice.
inline constexpr int endScreenSpareBaselineY = screenHeight / 2 + 125;

struct EndScreen {
    bool shown = false;
    int64_t orcsKilled = 0;
    int64_t best = 0;
    bool newBest = false;
    bool bestKept = false;  // a recording of the best game is there to watch
    // Why the best game cannot be watched ("The best game's recording is lost"); empty when it
    // can or when there is none.
    std::string_view bestNote;
    int64_t holdOffTicks = 0;  // left before a control counts
};

// Keeps the game's kills as the best when they beat it, saving the settings then; says whether
// they did.
bool RecordBest(Game& game);

// Lays the end screen over the scene as it stands.
void ShowEndScreen(Game& game, bool newBest);

enum class EndChoice { Waits, PlaysAgain, WatchesBest, Quits };

// The end screen's part of a tick. Playing again leaves the screen; the caller starts the game.
// Controls pressed in the hold-off are let go unheeded: one held through it presses nothing after.
EndChoice UpdateEndScreen(Game& game, const Controls& controls);

void DrawEndScreen(const EndScreen& end, engine::Image& screen);

}  // namespace game
