// Where a drawn image lands: splits a scale-and-translate draw into copies of whole texel blocks,
// each lying fully inside the target, so that every renderer puts every pixel in the same place.
// No SDL here. A target pixel is covered when its centre lies inside the transformed source
// rectangle, counting the rectangle's left and top edges in and its right and bottom edges out
// (also when the image is mirrored, so a mirrored image keeps its unmirrored box).
#pragma once

#include <vector>

namespace engine {

// A run of source texels [texelBegin, texelEnd) spread over target pixels [pixelBegin, pixelEnd).
struct AxisSpan {
    int texelBegin = 0, texelEnd = 0;
    int pixelBegin = 0, pixelEnd = 0;
};

// How one axis of the source maps onto one axis of the target.
struct AxisMapping {
    double scale = 1;      // target pixels per source texel; negative mirrors
    double translate = 0;  // where texel coordinate 0 lands
    int texels = 0;        // the source's extent on this axis
};

// The covered target pixels of an axis, [begin, end) before clipping; empty when none is covered.
struct PixelRange {
    long long begin = 0, end = 0;
};
PixelRange CoveredPixels(const AxisMapping& mapping);

// The spans of one axis that draw the source texels [keepBegin, keepEnd) (the opaque part; texels
// outside it are transparent and may be skipped) inside target pixels [0, targetPixels). With a
// whole-number scale every span is either one texel stretched over part of its block (at a clipped
// edge) or whole blocks, which every renderer samples alike. A fractional scale gives one unclipped
// span over the whole source, placed exactly but sampled by the renderer. Texel indices count in
// the source's own order; a mirrored axis draws each span's texels right to left.
std::vector<AxisSpan> AxisSpans(const AxisMapping& mapping, int keepBegin, int keepEnd,
                                int targetPixels);

}  // namespace engine
