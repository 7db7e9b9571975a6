// The readable description of a sprite file: the header, each frame with its chunks, and the tags.
#pragma once

#include <string>

#include "aseprite/aseprite.h"

namespace spriteinfo {

std::string Listing(const aseprite::File& file, const std::string& path);

}  // namespace spriteinfo
