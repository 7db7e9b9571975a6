// The scene as the game first shows it: the background with the soldier and the first orc at
// ten-fold size, placed and mirrored as the game draws them. For judging the art together.
#pragma once

#include <span>

#include "figure.h"

namespace assetgen {

Canvas Preview(const Canvas& background, const Canvas& soldierFrame, const Canvas& orcFrame);

}  // namespace assetgen
