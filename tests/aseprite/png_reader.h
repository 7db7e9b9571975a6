// Decodes PNG files into R, G, B, A bytes (straight alpha) through libpng, for comparing composed
// frames with pictures exported by the editor or written by the tools.
#pragma once

#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"

namespace testpng {

quell::Result<aseprite::Picture> ReadPng(const std::string& path);

}  // namespace testpng
