// A frame as the editor shows it, from the same decoded cels the game draws: shown layers only,
// from the bottom layer up (a cel's z-index moving it), each cel mixed with what lies under it by
// normal source-over blending at its layer's opacity. Other blend modes are drawn as normal: the
// check names them in a finding of their own. Colours stay as the game reads them (indexed colour
// as grey levels), so that a difference between the two pictures is one of covering, not colour.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "aseprite/aseprite.h"
#include "frame_cels.h"
#include "sprite_layers.h"

namespace spriteinfo {

// How the editor draws the cels of one layer.
struct EditorLayer {
    bool shown = true;
    uint8_t opacity = 255;
    bool blended = false;  // mixed by a blend mode other than normal
    std::optional<uint8_t> transparentIndex;  // indexed colour, but for a background layer
};

EditorLayer EditorLayerOf(const aseprite::File& file, const SpriteLayers& sprite, int layer);

// The alpha the editor gives a pixel that the game writes as `pixel`, before the layer's opacity.
uint8_t EditorAlpha(const EditorLayer& layer, const uint8_t* pixel);

// The frame composed the editor's way from its cels (DecodeFrameCels): the sprite's canvas size,
// R, G, B, A with straight alpha.
aseprite::Picture EditorFrame(const aseprite::File& file, const SpriteLayers& sprite,
                              const std::vector<FrameCel>& cels);

}  // namespace spriteinfo
