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

// Keeps at most Width x Height x `bytesPerCelPixel` inflated bytes (the rest is never drawn, and a
// short stream must not make the reader hold more), while still running the stream to its end so
// that damage and checksum errors are found.
quell::Result<Cel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel);
quell::Status drawCelToImage(Picture& canvas, const Cel& cel, uint16_t colorDepth);

// Bytes per cel pixel for a header colour depth: depth / 8, or 1 when that is 0.
size_t bytesPerPixel(uint16_t colorDepth);

// Runs a zlib stream to its end and gives the first `keep` bytes it inflates (fewer when the stream
// holds fewer); fails on a bad header, damaged data, a stream cut short or a wrong checksum.
quell::Result<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> compressed, size_t keep);

}  // namespace aseprite
