// A contact sheet of a character: every frame enlarged, one row per animation, on a plain ground
// with the line the feet stand on, so that poses and timing can be judged side by side.
#pragma once

#include <span>

#include "figure.h"

namespace assetgen {

Canvas ContactSheet(std::span<const Animation> animations);

}  // namespace assetgen
