// An RGBA picture held as colour records, the working surface of every generated image: sprite
// frames, the background before it is indexed, and the preview. Origin top left, y downward.
// Pixels outside the canvas read as transparent and ignore writes, so art can be placed freely.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
    bool Opaque() const { return a != 0; }
};

// Inclusive pixel bounds; empty when nothing is opaque.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool Empty() const { return right < left || bottom < top; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
    int Height() const { return Empty() ? 0 : bottom - top + 1; }
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Canvas() = default;
    Canvas(int w, int h, Rgba fill = {});

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
};

// The smallest rectangle that holds every opaque pixel.
Bounds OpaqueBounds(const Canvas& canvas);

// Copies the opaque pixels of `source` onto `target` with its top-left corner at (x, y).
void Overlay(Canvas& target, const Canvas& source, int x, int y);

// Left-right mirror image, as the game draws a character facing left.
Canvas Mirrored(const Canvas& canvas);

// The rectangle `area` of `canvas` as a canvas of its own.
Canvas Crop(const Canvas& canvas, const Bounds& area);

// Each pixel repeated `scale` times in both directions.
Canvas Enlarged(const Canvas& canvas, int scale);

}  // namespace assetgen
