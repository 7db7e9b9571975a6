// The soldier's rules that the rest of the game shares: how far he may walk or be pushed, his full
// health, and the boxes in which an orc touches him and his sword reaches it. positionX is
// measured from the screen's centre; his boxes stand on the ground line.
#pragma once

#include "game/placement.h"

namespace game {

// His centre may reach either screen edge and go no further.
inline constexpr double soldierPositionLimit = halfScreenWidth;
inline constexpr double soldierFullHealth = 100;

// positionX held within -soldierPositionLimit ... soldierPositionLimit.
double KeepSoldierOnScreen(double positionX);

// Where an orc's box must overlap to touch him, for his centre at positionX.
Bounds SoldierBodyBox(double positionX);

// Where his sword reaches while he swings: beside his centre line, on the side he faces.
Bounds SoldierSwordBox(double positionX, bool facingLeft);

}  // namespace game
