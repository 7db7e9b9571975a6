// The soldier: a helmeted swordsman in a steel breastplate over a red tunic, facing right.
#pragma once

#include <vector>

#include "figure.h"

namespace assetgen {

// Idle, Walk, Attack01, Attack02, Hurt and Death, in the order the sprite file stores them.
std::vector<Animation> SoldierAnimations();

}  // namespace assetgen
