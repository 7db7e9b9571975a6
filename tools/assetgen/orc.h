// The orc: a hulking green brute in a spiked iron cap and shoulder plate with a crude iron blade,
// facing right. The game mirrors it when it walks left.
#pragma once

#include <vector>

#include "figure.h"

namespace assetgen {

// idle, walk, attack01, attack02, hurt and Death, in the order the sprite file stores them.
std::vector<Animation> OrcAnimations();

}  // namespace assetgen
