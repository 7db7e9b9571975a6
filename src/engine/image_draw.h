// Drawing one image onto another, through the transform, by the pixel-centre rule.
#pragma once

#include "engine/image_impl.h"

namespace engine {

// Draws `source` onto `target` (distinct images) through `transform`.
void DrawOnto(Image::Impl& target, Image::Impl& source, const GeoM& transform);

}  // namespace engine
