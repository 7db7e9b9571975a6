// The reader's internal steps, exposed to its own tests and tools; the game uses aseprite.h only.
#pragma once

#include <span>
#include <vector>

#include "aseprite/aseprite.h"
#include "aseprite/cursor.h"

namespace aseprite {

quell::Result<Header> readHeader(Cursor& cursor);
quell::Result<Frame> readFrame(Cursor& cursor);
quell::Result<Chunk> readChunk(Cursor& cursor);
quell::Result<std::vector<Tag>> parseTagsChunk(std::span<const uint8_t> body);

// Keeps at most Width x Height x `bytesPerCelPixel` inflated bytes (the rest is never drawn), while
// still running the stream to its end so that damage and checksum errors are found.
quell::Result<Cel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel);
quell::Status drawCelToImage(Picture& canvas, const Cel& cel, uint16_t colorDepth);

// Bytes per cel pixel for a header colour depth: depth / 8, or 1 when that is 0.
size_t bytesPerPixel(uint16_t colorDepth);

}  // namespace aseprite
