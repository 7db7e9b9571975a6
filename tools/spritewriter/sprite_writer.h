// Writes sprite files in the Aseprite format, for test fixtures and the asset generator: the
// header, frames, chunks, the layer and tags chunks, and compressed, raw and linked cels. Every
// count and size the reader trusts is computed here, but each can be overridden to build a damaged
// file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spritewriter {

using Bytes = std::vector<uint8_t>;

struct TagSpec {
    std::string name;
    uint16_t from = 0;
    uint16_t to = 0;
    uint8_t direction = 0;
    uint16_t repeat = 0;
    std::array<uint8_t, 3> color{0, 0, 0};
    std::optional<uint16_t> nameLength;  // default: name.size()
};

struct CelSpec {
    uint16_t layer = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t opacity = 255;
    int16_t zIndex = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    Bytes pixels;  // width x height pixels at the sprite's colour depth, rows from the top
    std::optional<Bytes> stream;  // compressed cels only; default: Deflate(pixels)
};

struct FrameSpec {
    uint16_t duration = 100;
    std::vector<Bytes> chunks;  // whole chunks, as made by the functions below
    uint16_t magic = 0xF1FA;
    std::optional<uint16_t> oldChunks;  // default: the number of chunks
    std::optional<uint32_t> newChunks;  // default: the number of chunks
};

struct SpriteSpec {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colorDepth = 32;
    std::vector<FrameSpec> frames;
    uint16_t speed = 100;
    uint16_t magic = 0xA5E0;
    std::optional<uint16_t> frameCount;  // default: frames.size()
    std::optional<uint32_t> fileSize;    // default: the real size
    uint8_t transparentIndex = 0;
    uint16_t colors = 0;
    uint32_t flags = 1;  // layer opacity is valid
    uint8_t pixelWidth = 1;
    uint8_t pixelHeight = 1;
    int16_t gridX = 0;
    int16_t gridY = 0;
    uint16_t gridWidth = 16;
    uint16_t gridHeight = 16;
};

// A whole chunk: its 6-byte header (size, type) and the body. `size` overrides the recorded size.
Bytes Chunk(uint16_t type, std::span<const uint8_t> body, std::optional<uint32_t> size = {});

Bytes LayerChunk(std::string_view name, uint16_t opacity = 255);
// `count` overrides the recorded number of tags.
Bytes TagsBody(const std::vector<TagSpec>& tags, std::optional<uint16_t> count = {});
Bytes TagsChunk(const std::vector<TagSpec>& tags);

// Cel bodies and chunks. A compressed cel holds its pixels as a zlib stream (best compression).
Bytes CompressedCelBody(const CelSpec& cel);
Bytes CompressedCelChunk(const CelSpec& cel);
Bytes RawCelChunk(const CelSpec& cel);
Bytes LinkedCelChunk(uint16_t layer, int16_t x, int16_t y, uint16_t linkedFrame);
// The 16 bytes that open every cel body, followed by `rest`, for cels of any type.
Bytes CelBody(uint16_t layer, int16_t x, int16_t y, uint8_t opacity, uint16_t type,
              std::span<const uint8_t> rest, int16_t zIndex = 0);

// zlib (RFC 1950) stream of `data`, as compressed cels hold it.
Bytes Deflate(std::span<const uint8_t> data);

Bytes WriteSprite(const SpriteSpec& sprite);

}  // namespace spritewriter
