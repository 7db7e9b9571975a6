// What a file looks like from its first bytes: a sprite, a picture, a sound or an archive, so that a
// file that is not a sprite is named as what it is ("a PNG picture, not an Aseprite sprite")
// instead of by a bare magic number, and sprite-info can tell its own earlier outputs from files it
// must not replace. Only signatures are compared; nothing is decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace aseprite {

// Enough of a file's start for every signature below.
inline constexpr size_t KindBytes = 16;

inline constexpr std::string_view KindSprite = "an Aseprite sprite";
inline constexpr std::string_view KindPng = "a PNG picture";
inline constexpr std::string_view KindEmpty = "an empty file";
inline constexpr std::string_view KindText = "a text file";

// "a PNG picture", "an MP3 sound", ..., KindText for printable text in ASCII or UTF-8, KindEmpty for
// no bytes, or "" when nothing matches.
std::string_view KindOfBytes(std::span<const uint8_t> start);

// What to say of a sprite file that was read but did not parse, from what it looks like and the
// reader's error: "a PNG picture, not an Aseprite sprite", "an empty file", "too short for an
// Aseprite sprite (...)"; the reader's error as it is when the file looks like a sprite.
std::string DescribeUnparsedSprite(const std::string& path, const quell::Error& error);

}  // namespace aseprite
