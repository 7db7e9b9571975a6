// Names and one-line summaries of the chunk types of the Aseprite format, for the listing. Only
// sprite-info looks inside these chunks; the game reads nothing but tags and cels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "aseprite/aseprite.h"

namespace spriteinfo {

// A readable name for a known chunk type, or "unknown".
std::string_view ChunkTypeName(uint16_t type);

// The main facts of a chunk's body (a layer's name, a cel's type, position and size, ...), or an
// empty text for types without a summary; a body too short for its type says so.
std::string ChunkSummary(const aseprite::Chunk& chunk);

// Text bytes shown between double quotes: `"` and `\` get a backslash, and every byte outside
// printable ASCII is written with `byteEscape`, a printf format taking the byte.
std::string Quoted(std::string_view bytes, const char* byteEscape = "\\x%02x");

}  // namespace spriteinfo
