// What a file looks like from its first bytes: a sprite, a picture, a sound or an archive, so that
// sprite-info can say "a PNG picture, not an Aseprite sprite" instead of a bare magic number, and
// can tell its own earlier outputs from files it must not replace. Only signatures are compared;
// nothing is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace spriteinfo {

// Enough of a file's start for every signature below.
inline constexpr size_t KindBytes = 16;

inline constexpr std::string_view KindSprite = "an Aseprite sprite";
inline constexpr std::string_view KindPng = "a PNG picture";
inline constexpr std::string_view KindEmpty = "an empty file";

// "a PNG picture", "an MP3 sound", ..., KindEmpty for no bytes, or "" when nothing matches.
std::string_view KindOfBytes(std::span<const uint8_t> start);

// Up to `count` bytes from the start of a regular file. Opens without waiting, so that a pipe or
// a device put in the file's place fails instead of blocking.
quell::Result<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count);

}  // namespace spriteinfo
