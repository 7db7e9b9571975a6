/*
 * Packs animations into one sprite file through spritewriter. Every frame of every animation,
 * taken in order, becomes one frame of the file at a fixed duration, holding only the pixels
 * inside its opaque bounds. The first frame alone also carries the layer chunk and the tag list,
 * whose frame ranges tagSpecs derives from the consecutive frame counts.
 */
#include "sprite_file.h"

#include "sprite_writer.h"

namespace assetgen {
namespace {

namespace sw = spritewriter;

sw::Bytes celChunk(const Canvas& frame) {
    Bounds box = OpaqueBounds(frame);
    if (box.Empty()) {
        box = {.left = 0, .top = 0, .right = 0, .bottom = 0};  // the editor keeps a 1 x 1 cel
    }
    // The cel sits at the crop box's top-left corner, so the cropped pixels keep their place on
    // the full canvas.
    sw::CelSpec cel{.x = static_cast<int16_t>(box.left),
                    .y = static_cast<int16_t>(box.top),
                    .width = static_cast<uint16_t>(box.Width()),
                    .height = static_cast<uint16_t>(box.Height())};
    const Canvas cropped = Crop(frame, box);
    for (const Rgba& pixel : cropped.pixels) {
        cel.pixels.insert(cel.pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    return sw::CompressedCelChunk(cel);
}

std::vector<sw::TagSpec> tagSpecs(std::span<const Animation> animations) {
    std::vector<sw::TagSpec> tags;
    uint16_t next = 0;
    for (const Animation& animation : animations) {
        const auto count = static_cast<uint16_t>(animation.frames.size());
        // Tag ranges are inclusive and consecutive: animations of 6 and 8 frames give 0..5 and
        // 6..13.
        tags.push_back(
            {.name = animation.tag, .from = next, .to = static_cast<uint16_t>(next + count - 1)});
        next = static_cast<uint16_t>(next + count);
    }
    return tags;
}

}  // namespace

std::vector<uint8_t> SpriteFileBytes(std::span<const Animation> animations) {
    sw::SpriteSpec sprite{.width = game::characterCanvasSize,
                          .height = game::characterCanvasSize,
                          .colorDepth = 32,
                          .speed = FrameMilliseconds};
    for (const Animation& animation : animations) {
        for (const Canvas& frame : animation.frames) {
            sw::FrameSpec spec{.duration = FrameMilliseconds};
            if (sprite.frames.empty()) {
                spec.chunks.push_back(sw::LayerChunk("Layer 1"));
                // Computed from all the animations at once, so the first frame's tag list covers
                // every frame that follows.
                spec.chunks.push_back(sw::TagsChunk(tagSpecs(animations)));
            }
            spec.chunks.push_back(celChunk(frame));
            sprite.frames.push_back(std::move(spec));
        }
    }
    return sw::WriteSprite(sprite);
}

}  // namespace assetgen
