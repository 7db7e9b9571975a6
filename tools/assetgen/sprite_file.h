// Turns a character's animations into an Aseprite file the way the editor itself saves one: a
// 32-bit canvas with one layer, the tags in the first frame, and one compressed cel per frame
// cropped to the opaque pixels, placed by its offset.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "figure.h"

namespace assetgen {

// Milliseconds per frame, the pace the game plays every animation at.
inline constexpr uint16_t FrameMilliseconds = 100;

std::vector<uint8_t> SpriteFileBytes(std::span<const Animation> animations);

}  // namespace assetgen
