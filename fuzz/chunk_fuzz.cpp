// Takes the input as the body of one tags or cel chunk inside an otherwise sound two-frame,
// two-layer sprite, so that every execution reaches the tags and cel parsing and the composing of
// both frames instead of stopping at the file header. The first byte picks the chunk, its frame
// and the colour depth; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "aseprite/aseprite.h"
#include "sprite_writer.h"

namespace sw = spritewriter;

namespace {

constexpr uint16_t tagsChunkType = 0x2018;
constexpr uint16_t celChunkType = 0x2005;
constexpr uint16_t canvasSide = 8;

struct Placement {
    uint16_t chunkType;
    size_t frame;
};

// Frame 1 lets a fuzzed cel link back to frame 0, which holds a sound cel.
constexpr Placement placements[] = {
    {tagsChunkType, 0}, {celChunkType, 0}, {celChunkType, 1}, {tagsChunkType, 1}};
constexpr uint16_t depths[] = {32, 16, 8, 32};

sw::Bytes soundCel(uint16_t depth) {
    const size_t bytesPerPixel = depth / 8;
    sw::CelSpec cel{.layer = 0, .x = 1, .y = 1, .width = 4, .height = 4};
    cel.pixels.assign(cel.width * cel.height * bytesPerPixel, 0x5a);
    return sw::CompressedCelChunk(cel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const Placement placement = placements[data[0] & 3];
    const uint16_t depth = depths[(data[0] >> 2) & 3];
    const std::span<const uint8_t> body(data + 1, size - 1);

    sw::SpriteSpec sprite{.width = canvasSide, .height = canvasSide, .colorDepth = depth};
    sprite.frames.resize(2);
    sprite.frames[0].chunks = {sw::LayerChunk("Back"), sw::LayerChunk("Front"), soundCel(depth)};
    sprite.frames[placement.frame].chunks.push_back(sw::Chunk(placement.chunkType, body));
    if (depth == 8) {
        sprite.colors = 256;
    }
    const sw::Bytes bytes = sw::WriteSprite(sprite);

    auto file = aseprite::ParseFile(bytes);
    if (!file) {
        return 0;
    }
    // Frame 1, then 0, then 1 again into one kept picture: each must equal a new picture.
    std::vector<uint8_t> kept(size_t{canvasSide} * canvasSide * 4, 0);
    aseprite::DrawnArea drawn;
    for (int64_t frame : {1, 0, 1}) {
        auto fresh = file->GetFrameImage(frame);
        auto area = file->ComposeFrame(frame, kept, drawn);
        if (!fresh || !area || fresh->Pixels != kept) {
            std::abort();
        }
        drawn = *area;
    }
    return 0;
}
