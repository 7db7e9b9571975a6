// Builds character frames from parts: each part is a pixel map placed on the character canvas, and
// the figure they make is ringed by a dark outline; a part may carry its own, to stand out in
// front. Also the whole-frame touches of the animations: the hit flash and the fall of a dying
// body.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "game/placed_box.h"
#include "pixel_map.h"

namespace assetgen {

struct Part {
    PixelMap map;
    const Legend* legend = nullptr;
    int x = 0;  // top-left corner on the frame
    int y = 0;
    bool outlined = false;  // ringed by its own outline, to stand out against the body behind
    bool trail = false;     // a sword's swish: painted over the figure's outline, never outlined
};

// Paints the parts in order, each over those before it, and rings the whole figure with the
// outline.
Canvas Compose(std::span<const Part> parts);

// Opaque pixels other than the outline pulled `amount` (0 to 1) of the way toward the flash colour.
Canvas Flashed(const Canvas& frame, double amount);

// Turned by `degrees` (positive is clockwise on screen) about the point (pivotX, pivotY), with the
// edges smoothed the way pixel artists rotate sprites: enlarged with Scale2x, turned, sampled back.
Canvas Rotated(const Canvas& frame, double degrees, double pivotX, double pivotY);

// Moved by (dx, dy) pixels; what leaves the frame is lost.
Canvas Shifted(const Canvas& frame, int dx, int dy);

// Moved up or down so that the lowest opaque row is `row`: a fallen body rests on the ground.
Canvas Grounded(const Canvas& frame, int row);

// One tagged animation of a sprite file: its frames in order.
struct Animation {
    std::string tag;
    std::vector<Canvas> frames;
};

}  // namespace assetgen
