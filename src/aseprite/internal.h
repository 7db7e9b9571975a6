// The reader's internal steps, exposed to its own tests and tools; the game uses aseprite.h only.
#pragma once

#include <memory>
#include <optional>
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

// The fields of a compressed cel, with no pixels, and its zlib stream: the rest of the body.
struct CelHeader {
    Cel Fields;
    std::span<const uint8_t> Stream;
};
// Reads a cel body up to its stream: fails on a short body and on any cel type but compressed.
quell::Result<CelHeader> readCelHeader(std::span<const uint8_t> body);

// Canvas pixels to draw on: Width x Height pixels of 4 bytes, rows from the top.
struct CanvasView {
    int Width = 0;
    int Height = 0;
    std::span<uint8_t> Pixels;
};

// The smallest area holding both.
DrawnArea unite(const DrawnArea& a, const DrawnArea& b);
// Whether two areas share a pixel.
bool overlap(const DrawnArea& a, const DrawnArea& b);
// Zeroes the canvas pixels of `area` that lie outside `kept`.
void zeroOutside(CanvasView canvas, const DrawnArea& area, const DrawnArea& kept);

// The part of a cel that lands on the canvas, in cel pixels: columns [XBegin, XEnd) of rows
// [YBegin, YEnd).
struct VisibleCel {
    int64_t XBegin = 0;
    int64_t XEnd = 0;
    int64_t YBegin = 0;
    int64_t YEnd = 0;

    bool Empty() const { return XEnd <= XBegin || YEnd <= YBegin; }
};
// The part of `cel` that lands on `canvas`.
VisibleCel visiblePart(CanvasView canvas, const Cel& cel);
// The canvas area written by drawing a cel whose first `pixelsWithData` pixels (numbered row by
// row) have data; empty when no pixel with data lands on the canvas.
DrawnArea areaWithData(const Cel& cel, const VisibleCel& visible, int64_t pixelsWithData);
// Draws a cel's inflated `pixels` (which may be fewer than the cel needs) onto the canvas; gives
// the area written, empty when no pixel landed on the canvas.
DrawnArea drawCelPixels(CanvasView canvas, const Cel& cel, std::span<const uint8_t> pixels,
                        uint16_t colorDepth);
// Zeroes the visible cel pixels from pixel `pixelsWithData` on: those that drawing the cel leaves
// as they were.
void zeroPixelsWithoutData(CanvasView canvas, const Cel& cel, const VisibleCel& visible,
                           int64_t pixelsWithData);

// Bytes per cel pixel for a header colour depth: depth / 8, or 1 when that is 0.
size_t bytesPerPixel(uint16_t colorDepth);
// How many inflated bytes of a cel are kept for drawing: its pixels, and at least one.
size_t keptPixelBytes(const Cel& cel, size_t bytesPerCelPixel);
// Whether a cel's pixels are drawn as the very bytes they inflate to: 4-byte pixels at full
// opacity.
bool drawsInflatedBytes(uint16_t colorDepth, uint8_t opacity);

// Runs a zlib stream to its end and gives the first `keep` bytes it inflates (fewer when the stream
// holds fewer), as a view into a buffer that the calling thread keeps, valid until that thread
// inflates again; fails on a bad header, damaged data, a stream cut short or a wrong checksum.
quell::Result<std::span<const uint8_t>> inflateCelStream(std::span<const uint8_t> compressed,
                                                         size_t keep);
// The bytes worth reserving for the first `keep` bytes of a stream: no more than it can inflate to.
size_t inflateBufferBytes(std::span<const uint8_t> compressed, size_t keep);
// Inflates a whole stream straight into `out` and gives the bytes written, when the stream is sound
// and fits; otherwise gives nothing and leaves `out` holding anything (inflateCelStream then tells
// what is wrong, or keeps the part of a longer stream that fits).
std::optional<size_t> inflateWholeStream(std::span<const uint8_t> compressed,
                                         std::span<uint8_t> out);

}  // namespace aseprite
