// When and where orcs arrive: one every spawnInterval seconds, the interval shrinking with each
// spawn down to a floor, each new orc beyond a screen edge and faster by the kills so far. The
// numbers are in rules.h.
#pragma once

#include "game/rules.h"

namespace game {

class Game;

struct Orc;

// The spawn timer's part of a tick: spawns an orc when the interval is up.
void FollowSpawnSchedule(Game& game);

// The one way an orc joins a game, at x on the ground line: made in the orc art the watch keeps
// when the art is watched, else read from the orc file anew, and added to the game's orcs. When it
// cannot be made, logs "Failed to create new orc: <why>" and adds nothing.
Orc* AddNewOrc(Game& game, double x);

}  // namespace game
