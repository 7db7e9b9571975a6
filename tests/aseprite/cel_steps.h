// A compressed cel chunk read whole with its pixels, and drawn from there: the
// reader's steps one at a time, for tests that look at a single cel. The reader itself composes
// frames straight from the chunk bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "aseprite/aseprite.h"

namespace aseprite {

// A cel chunk's fields with its inflated pixels.
struct DecodedCel {
    Cel Fields;
    std::vector<uint8_t> Pixels;
};

// Keeps at most Width x Height x `bytesPerCelPixel` inflated bytes (the rest is never drawn, and a
// short stream must not make the reader hold more), while still running the stream to its end so
// that damage and checksum errors are found.
quell::Result<DecodedCel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel);
// Draws the cel's pixels onto the canvas as a frame's composition does; fails when it has none.
quell::Status drawCelToImage(Picture& canvas, const DecodedCel& cel, uint16_t colorDepth);

}  // namespace aseprite
