/*
 * Builds sprite files byte by byte from spec structs. Little-endian helpers append fields. The
 * chunk builders put a size and type in front of a body. WriteSprite lays out a 128-byte file
 * header, then for each frame a 16-byte frame header followed by its chunks, and patches the sizes
 * afterwards. Several optional spec fields (sizes, counts, name lengths, a prepared stream)
 * replace the computed value, so a caller can write a field that disagrees with the bytes that
 * follow.
 */
#include "sprite_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace spritewriter {
namespace {

void put8(Bytes& out, uint8_t v) {
    out.push_back(v);
}
// The low byte goes first: 0x2004 is written as 04 20.
void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v));
    put16(out, static_cast<uint16_t>(v >> 16));
}
void zeros(Bytes& out, size_t n) {
    out.insert(out.end(), n, 0);
}
void putString(Bytes& out, std::string_view s) {
    // This is a 16-bit length followed by the bytes, with no terminator.
    put16(out, static_cast<uint16_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}
// This overwrites 4 bytes at `at`; those bytes must already have been appended.
void patch32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

}  // namespace

Bytes Chunk(uint16_t type, std::span<const uint8_t> body, std::optional<uint32_t> size) {
    Bytes out;
    // The default size counts the 4-byte size and the 2-byte type as well as the body, so a
    // 10-byte body gives 16. An explicit size is written exactly as given.
    put32(out, size.value_or(static_cast<uint32_t>(body.size() + 6)));
    put16(out, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The fields follow the order in which readLayer reads them. The opacity keeps only its low byte,
// so 300 is stored as 44.
Bytes LayerChunk(std::string_view name, uint16_t opacity) {
    Bytes body;
    put16(body, 1 | 2);  // visible, editable
    put16(body, 0);      // normal image layer
    put16(body, 0);      // child level
    put16(body, 0);      // default width (ignored by the editor)
    put16(body, 0);      // default height (ignored by the editor)
    put16(body, 0);      // blend mode: normal
    put8(body, static_cast<uint8_t>(opacity));
    zeros(body, 3);
    putString(body, name);
    return Chunk(0x2004, body);
}

Bytes TagsBody(const std::vector<TagSpec>& tags, std::optional<uint16_t> count) {
    Bytes body;
    // An explicit count is written as given, whatever the number of entries that follow.
    put16(body, count.value_or(static_cast<uint16_t>(tags.size())));
    zeros(body, 8);
    for (const TagSpec& tag : tags) {
        put16(body, tag.from);
        put16(body, tag.to);
        put8(body, tag.direction);
        put16(body, tag.repeat);
        zeros(body, 6);
        body.insert(body.end(), tag.color.begin(), tag.color.end());
        put8(body, 0);
        // An explicit nameLength can disagree with the number of name bytes actually appended.
        put16(body, tag.nameLength.value_or(static_cast<uint16_t>(tag.name.size())));
        body.insert(body.end(), tag.name.begin(), tag.name.end());
    }
    return body;
}

Bytes TagsChunk(const std::vector<TagSpec>& tags) {
    return Chunk(0x2018, TagsBody(tags));
}

Bytes Deflate(std::span<const uint8_t> data) {
    // compressBound gives the largest possible output. compress2 writes a zlib stream and sets
    // `size` to what it used, and the buffer is then cut to that length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib compress2 failed");
    }
    out.resize(size);
    return out;
}

// The layout matches readCel: layer, then x, y and opacity (5 bytes), type, z-index, 5 reserved
// bytes, then the body. Negative coordinates are stored as their two's-complement 16 bits.
Bytes CelBody(uint16_t layer, int16_t x, int16_t y, uint8_t opacity, uint16_t type,
              std::span<const uint8_t> rest, int16_t zIndex) {
    Bytes body;
    put16(body, layer);
    put16(body, static_cast<uint16_t>(x));
    put16(body, static_cast<uint16_t>(y));
    put8(body, opacity);
    put16(body, type);
    put16(body, static_cast<uint16_t>(zIndex));
    zeros(body, 5);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

Bytes CompressedCelBody(const CelSpec& cel) {
    Bytes rest;
    put16(rest, cel.width);
    put16(rest, cel.height);
    // A prepared stream replaces the deflated pixels and is stored exactly as given.
    const Bytes stream = cel.stream ? *cel.stream : Deflate(cel.pixels);
    rest.insert(rest.end(), stream.begin(), stream.end());
    // Type 2 is the compressed cel.
    return CelBody(cel.layer, cel.x, cel.y, cel.opacity, 2, rest, cel.zIndex);
}

Bytes CompressedCelChunk(const CelSpec& cel) {
    return Chunk(0x2005, CompressedCelBody(cel));
}

Bytes RawCelChunk(const CelSpec& cel) {
    Bytes rest;
    put16(rest, cel.width);
    put16(rest, cel.height);
    rest.insert(rest.end(), cel.pixels.begin(), cel.pixels.end());
    // Type 0 stores the pixels uncompressed after the width and height.
    return Chunk(0x2005, CelBody(cel.layer, cel.x, cel.y, cel.opacity, 0, rest, cel.zIndex));
}

Bytes LinkedCelChunk(uint16_t layer, int16_t x, int16_t y, uint16_t linkedFrame) {
    Bytes rest;
    put16(rest, linkedFrame);
    // Type 1 carries only the frame whose cel it links to, at opacity 255.
    return Chunk(0x2005, CelBody(layer, x, y, 255, 1, rest));
}

Bytes WriteSprite(const SpriteSpec& sprite) {
    Bytes out;
    put32(out, 0);  // file size, patched below
    put16(out, sprite.magic);
    // An explicit frame count is written as given, whatever the number of frames in the spec.
    put16(out, sprite.frameCount.value_or(static_cast<uint16_t>(sprite.frames.size())));
    put16(out, sprite.width);
    put16(out, sprite.height);
    put16(out, sprite.colorDepth);
    put32(out, sprite.flags);
    put16(out, sprite.speed);
    zeros(out, 8);
    put8(out, sprite.transparentIndex);
    zeros(out, 3);
    put16(out, sprite.colors);
    put8(out, sprite.pixelWidth);
    put8(out, sprite.pixelHeight);
    put16(out, static_cast<uint16_t>(sprite.gridX));
    put16(out, static_cast<uint16_t>(sprite.gridY));
    put16(out, sprite.gridWidth);
    put16(out, sprite.gridHeight);
    zeros(out, 84);

    for (const FrameSpec& frame : sprite.frames) {
        const size_t start = out.size();
        const auto count = static_cast<uint32_t>(frame.chunks.size());
        put32(out, 0);  // bytes in frame, patched below
        put16(out, frame.magic);
        put16(out,
              frame.oldChunks.value_or(static_cast<uint16_t>(count > 0xFFFF ? 0xFFFF : count)));
        put16(out, frame.duration);
        zeros(out, 2);
        put32(out, frame.newChunks.value_or(count));
        for (const Bytes& chunk : frame.chunks) {
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        // The frame size counts from the frame's first byte, its 16-byte header included, so a
        // frame with one 16-byte chunk is 32.
        patch32(out, start, static_cast<uint32_t>(out.size() - start));
    }
    // The file size covers everything written, including the 128-byte header, unless fileSize
    // overrides it.
    patch32(out, 0, sprite.fileSize.value_or(static_cast<uint32_t>(out.size())));
    return out;
}

}  // namespace spritewriter
