// The reader's internal steps, exposed to its own tests and tools; the game uses aseprite.h only.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "aseprite/aseprite.h"
#include "aseprite/cursor.h"

namespace aseprite {

// Parses the bytes of a whole file; the chunks of the result view `data`, which the caller keeps.
quell::Result<File> parseContainer(std::span<const uint8_t> data);
// Parses `size` bytes at `bytes` into a File that keeps them.
quell::Result<File> parseOwnedBytes(std::shared_ptr<const uint8_t[]> bytes, size_t size);

quell::Result<Header> readHeader(Cursor& cursor);
quell::Result<Frame> readFrame(Cursor& cursor);
quell::Result<Chunk> readChunk(Cursor& cursor);
quell::Result<std::vector<Tag>> parseTagsChunk(std::span<const uint8_t> body);

// Keeps at most Width x Height x `bytesPerCelPixel` inflated bytes (the rest is never drawn, and a
// short stream must not make the reader hold more), while still running the stream to its end so
// that damage and checksum errors are found.
quell::Result<Cel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel);
quell::Status drawCelToImage(Picture& canvas, const Cel& cel, uint16_t colorDepth);

// The fields of a compressed cel, with no pixels, and its zlib stream: the rest of the body.
struct CelHeader {
    Cel Fields;
    std::span<const uint8_t> Stream;
};
// Reads a cel body up to its stream, with parseCelChunk's errors for what comes before it.
quell::Result<CelHeader> readCelHeader(std::span<const uint8_t> body);

// Canvas pixels to draw on: Width x Height pixels of 4 bytes, rows from the top.
struct CanvasView {
    int Width = 0;
    int Height = 0;
    std::span<uint8_t> Pixels;
};
// Draws a cel's inflated `pixels` (which may be fewer than the cel needs) onto the canvas; gives
// the area written, empty when no pixel landed on the canvas.
DrawnArea drawCelPixels(CanvasView canvas, const Cel& cel, std::span<const uint8_t> pixels,
                        uint16_t colorDepth);

// Bytes per cel pixel for a header colour depth: depth / 8, or 1 when that is 0.
size_t bytesPerPixel(uint16_t colorDepth);

// Runs a zlib stream to its end and gives the first `keep` bytes it inflates (fewer when the stream
// holds fewer); fails on a bad header, damaged data, a stream cut short or a wrong checksum.
quell::Result<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> compressed, size_t keep);
// The same, as a view into a buffer that the calling thread keeps; valid until that thread
// inflates again.
quell::Result<std::span<const uint8_t>> inflateCelStream(std::span<const uint8_t> compressed,
                                                         size_t keep);

}  // namespace aseprite
