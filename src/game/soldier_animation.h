// Where the soldier's animation ranges live in the Game record, and which of them his state plays.
// The tags, fallbacks and end-of-range rules are the soldier's rows of the animation table.
#pragma once

#include "game/animation_table.h"
#include "game/game.h"

namespace game {

FrameRange SoldierRange(const Game& game, SoldierAnimation animation);
void SetSoldierRange(Game& game, SoldierAnimation animation, FrameRange range);

// The animation his state plays, by precedence: dying, hurt, attacking, walking, else idle.
SoldierAnimation SoldierAnimationNow(const Game& game);

}  // namespace game
