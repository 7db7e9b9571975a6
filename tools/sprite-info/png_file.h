// Encodes a composed picture (R, G, B, A bytes, straight alpha) as an 8-bit RGBA PNG through
// libpng, in memory, so that the file is written in one piece.
#pragma once

#include <cstdint>
#include <vector>

#include "aseprite/aseprite.h"
#include "common/error.h"

namespace spriteinfo {

// A PNG needs at least one pixel in each direction, so an empty picture is refused.
quell::Result<std::vector<uint8_t>> EncodePng(const aseprite::Picture& picture);

}  // namespace spriteinfo
