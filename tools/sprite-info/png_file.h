// Writes a composed picture (R, G, B, A bytes, straight alpha) as an 8-bit RGBA PNG through libpng.
#pragma once

#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"

namespace spriteinfo {

// A PNG needs at least one pixel in each direction, so an empty picture is refused.
quell::Status WritePng(const aseprite::Picture& picture, const std::string& path);

}  // namespace spriteinfo
