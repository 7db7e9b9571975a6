// Drawing on the CPU, for machines where SDL's renderer is its software one (no GPU, and the
// tests): images that are drawn onto keep their pixels in memory and every draw writes them
// directly, by the same pixel-centre rule as placement.h. A sprite enlarged ten-fold is written
// one texel row at a time and its opaque runs copied down the block, instead of going through
// the renderer's queue of small blits.
#pragma once

#include <SDL.h>

#include <span>

#include "engine/image_impl.h"

namespace engine::detail {

// Whether draws go through the functions below instead of SDL's renderer.
bool DrawsOnCpu();

// Draws `source` onto `target` (distinct images) through a scale-and-translate transform.
void CpuDrawAxisAligned(Image::Impl& target, Image::Impl& source, const GeoM& m);

// Covers each rectangle of `target` with the colour, blended when it is partly transparent.
void CpuFillRects(Image::Impl& target, std::span<const SDL_Rect> rects, Color colour);

}  // namespace engine::detail
