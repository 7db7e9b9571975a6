/*
 * Bounds-checked pixel access and the whole-picture operations built on it. Everything reads
 * through At and writes through Set, so points off the canvas read as the all-zero, transparent
 * Rgba and writes there are dropped; this lets Crop and Overlay take areas and positions that run
 * past an edge.
 */
#include "canvas.h"

#include <algorithm>

namespace assetgen {

Canvas::Canvas(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

Rgba Canvas::At(int x, int y) const {
    if (!Contains(x, y)) {
        return {};
    }
    // Row-major index y * width + x, computed in size_t.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void Canvas::Set(int x, int y, Rgba colour) {
    if (Contains(x, y)) {
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            colour;
    }
}

Bounds OpaqueBounds(const Canvas& canvas) {
    // Starts inverted, so that with no opaque pixel the result stays Empty and its Width and
    // Height are 0.
    Bounds bounds{.left = canvas.width, .top = canvas.height, .right = -1, .bottom = -1};
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (canvas.At(x, y).Opaque()) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
    }
    return bounds;
}

void Overlay(Canvas& target, const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            const Rgba colour = source.At(sx, sy);
            if (colour.Opaque()) {
                target.Set(x + sx, y + sy, colour);
            }
        }
    }
}

Canvas Mirrored(const Canvas& canvas) {
    Canvas out(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Column x lands at width - 1 - x: on a 4-wide canvas, column 0 goes to 3.
            out.Set(canvas.width - 1 - x, y, canvas.At(x, y));
        }
    }
    return out;
}

Canvas Crop(const Canvas& canvas, const Bounds& area) {
    Canvas out(area.Width(), area.Height());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.Set(x, y, canvas.At(area.left + x, area.top + y));
        }
    }
    return out;
}

Canvas Enlarged(const Canvas& canvas, int scale) {
    Canvas out(canvas.width * scale, canvas.height * scale);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Integer division maps each output pixel back to its source: with scale 3, outputs 0
            // to 2 all read source pixel 0.
            out.Set(x, y, canvas.At(x / scale, y / scale));
        }
    }
    return out;
}

}  // namespace assetgen
