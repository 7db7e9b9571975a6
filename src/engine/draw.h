// Drawing on images, all of it on the CPU, each rule written once: a target pixel is covered
// exactly when its centre falls inside the transformed source rectangle, counting the rectangle's
// left and top edges in and its right and bottom edges out (also when mirrored, so a mirrored
// image keeps its unmirrored box), and shows the texel under that centre. Straight alpha is
// blended source-over, each channel rounded to the nearest step.
#pragma once

#include "engine/picture.h"

namespace engine::detail {

// A rectangle of target pixels [x0, x1) x [y0, y1); parts outside the target are left out.
struct PixelRect {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Covers the rectangle with the colour, blended when it is partly transparent.
void FillRect(Picture& target, PixelRect rect, Color color);

// `source` through a scale-and-translate transform (b = c = 0); distinct images.
void DrawScaled(Picture& target, const Picture& source, const GeoM& m);

// `source` through any other affine transform (rotation, shear); distinct images.
void DrawTransformed(Picture& target, const Picture& source, const GeoM& m);

}  // namespace engine::detail
