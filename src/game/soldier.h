// The soldier's part that the rest of the game shares: how far he may walk or be pushed, and the
// boxes in which an orc touches him and his sword reaches it (their numbers are in rules.h).
// positionX is measured from the screen's centre; his boxes stand on the ground line.
#pragma once

#include "game/animation_table.h"
#include "game/placement.h"
#include "game/rules.h"

namespace game {

class Game;

// What a press of the sword does: a stroke starts from its first frame, with its sound, unless he
// is already swinging, hurt or dying.
void StartSwing(Game& game);

// positionX held within -soldierPositionLimit ... soldierPositionLimit.
double KeepSoldierOnScreen(double positionX);

// Where an orc's box must overlap to touch him, for his centre at positionX.
Bounds SoldierBodyBox(double positionX);

// Where his sword reaches while he swings: beside his centre line, on the side he faces.
Bounds SoldierSwordBox(double positionX, bool facingLeft);

// Where the soldier's animation ranges live in the Game record, and which of them his state plays.
// The tags, fallbacks and end-of-range rules are the soldier's rows of the animation table.
FrameRange SoldierRange(const Game& game, SoldierAnimation animation);
void SetSoldierRange(Game& game, SoldierAnimation animation, FrameRange range);

// The animation his state plays, by precedence: dying, hurt, attacking, walking, else idle.
SoldierAnimation SoldierAnimationNow(const Game& game);

}  // namespace game
