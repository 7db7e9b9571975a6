// Where the game's picture of a frame loses or changes what the editor shows because the game
// copies each cel over the ones before it: a later cel's pixel, transparent, translucent or meant
// to be mixed, replaces an earlier cel's visible pixel. The frame is composed both ways, and each
// pixel that differs is put down to the cel on top in the game and the cel it covered.
#pragma once

#include <cstdint>
#include <vector>

#include "aseprite/aseprite.h"
#include "sprite_layers.h"

namespace spriteinfo {

struct LayerCover {
    int upper = 0;  // the layer whose cel the game draws last there
    int lower = 0;  // the layer whose pixel the editor shows under it
    int64_t pixels = 0;

    bool operator==(const LayerCover&) const = default;
};

// The covered pixels of one frame, one entry per pair of layers, in the order the pairs are first
// met from the top row down. Cels of hidden and reference layers cover nothing here: the check
// names those layers in findings of their own.
std::vector<LayerCover> CoveredPixels(const aseprite::File& file, const SpriteLayers& sprite,
                                      int frame);

}  // namespace spriteinfo
