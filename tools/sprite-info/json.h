// The sprite file as one JSON object, for scripts: every header field by its record name, each
// frame header with its chunks' types and sizes, and the tags. Tag names keep their exact bytes: a
// byte outside printable ASCII becomes \u00HH, so the code point is the byte.
#pragma once

#include <string>
#include <string_view>

#include "aseprite/aseprite.h"

namespace spriteinfo {

std::string Json(const aseprite::File& file);

// A JSON string literal of the bytes, quotes included.
std::string JsonString(std::string_view bytes);

}  // namespace spriteinfo
