/*
 * Turns part lists into character frames and reworks finished frames. Compose paints each part,
 * rings shapes with the outline colour through stampOutline, and lays trail parts on last.
 * Flashed, Rotated, Shifted and Grounded each return a new frame of the input's size and leave the
 * input as it was.
 */
#include "figure.h"

#include <cmath>
#include <numbers>

#include "palette.h"

namespace assetgen {
namespace {

// Marks each transparent pixel whose left, right, upper or lower neighbour in part is opaque,
// including a one-pixel ring just outside part. Diagonal neighbours do not count.
void stampOutline(Canvas& frame, const Canvas& part, int left, int top) {
    constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = -1; y <= part.height; ++y) {
        for (int x = -1; x <= part.width; ++x) {
            if (part.At(x, y).Opaque()) {
                continue;
            }
            for (const auto& step : steps) {
                if (part.At(x + step[0], y + step[1]).Opaque()) {
                    frame.Set(left + x, top + y, palette::Outline);
                    break;
                }
            }
        }
    }
}

uint8_t mix(uint8_t from, uint8_t to, double amount) {
    return static_cast<uint8_t>(std::lround(from + (to - from) * amount));
}

// One Scale2x (EPX) step: each pixel becomes four, and a corner takes the colour of its two
// neighbours where they agree, which turns staircases into smoother diagonals.
Canvas scale2x(const Canvas& in) {
    Canvas out(in.width * 2, in.height * 2);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            const Rgba p = in.At(x, y);
            const Rgba a = in.At(x, y - 1);
            const Rgba b = in.At(x + 1, y);
            const Rgba c = in.At(x - 1, y);
            const Rgba d = in.At(x, y + 1);
            // A corner is replaced only where the pixel is not on a straight run: the pixel above
            // differs from the one below, and the left differs from the right.
            const bool smooth = !(a == d) && !(c == b);
            out.Set(2 * x, 2 * y, smooth && c == a ? a : p);
            out.Set(2 * x + 1, 2 * y, smooth && a == b ? b : p);
            out.Set(2 * x, 2 * y + 1, smooth && d == c ? c : p);
            out.Set(2 * x + 1, 2 * y + 1, smooth && b == d ? d : p);
        }
    }
    return out;
}

}  // namespace

Canvas Compose(std::span<const Part> parts) {
    Canvas frame(game::characterCanvasSize, game::characterCanvasSize);
    for (const Part& part : parts) {
        // Trails are skipped here so that the whole-figure outline below never rings them.
        if (part.trail) {
            continue;
        }
        const Canvas painted = Paint(part.map, *part.legend);
        if (part.outlined) {
            stampOutline(frame, painted, part.x, part.y);
        }
        Overlay(frame, painted, part.x, part.y);
    }
    Canvas outlined = frame;
    // Outlines the composed figure as one shape, so the ring goes only on transparent pixels next
    // to it and not on seams between parts.
    stampOutline(outlined, frame, 0, 0);
    for (const Part& part : parts) {
        if (part.trail) {
            Overlay(outlined, Paint(part.map, *part.legend), part.x, part.y);
        }
    }
    return outlined;
}

Canvas Flashed(const Canvas& frame, double amount) {
    Canvas out = frame;
    for (Rgba& pixel : out.pixels) {
        if (pixel.Opaque() && !(pixel == palette::Outline)) {
            pixel = {mix(pixel.r, palette::Flash.r, amount), mix(pixel.g, palette::Flash.g, amount),
                     mix(pixel.b, palette::Flash.b, amount), pixel.a};
        }
    }
    return out;
}

Canvas Rotated(const Canvas& frame, double degrees, double pivotX, double pivotY) {
    constexpr int scale = 8;
    const Canvas big = scale2x(scale2x(scale2x(frame)));
    const double angle = degrees * std::numbers::pi / 180.0;
    const double cosA = std::cos(angle);
    const double sinA = std::sin(angle);
    Canvas out(frame.width, frame.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const double dx = x + 0.5 - pivotX;
            const double dy = y + 0.5 - pivotY;
            // Inverse rotation: each output pixel centre is turned back by the angle to find where
            // it came from. It is then read from the enlarged copy at eight times that position.
            const double sx = pivotX + dx * cosA + dy * sinA;
            const double sy = pivotY - dx * sinA + dy * cosA;
            out.Set(x, y,
                    big.At(static_cast<int>(std::floor(sx * scale)),
                           static_cast<int>(std::floor(sy * scale))));
        }
    }
    return out;
}

Canvas Grounded(const Canvas& frame, int row) {
    const Bounds box = OpaqueBounds(frame);
    // A frame with no opaque pixel is returned unchanged. Otherwise, with the lowest opaque row at
    // 60 and row at 62, it moves down by 2.
    return box.Empty() ? frame : Shifted(frame, 0, row - box.bottom);
}

Canvas Shifted(const Canvas& frame, int dx, int dy) {
    Canvas out(frame.width, frame.height);
    Overlay(out, frame, dx, dy);
    return out;
}

}  // namespace assetgen
