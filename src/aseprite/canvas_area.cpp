// Areas of canvas pixels: uniting what the cels of a frame drew, and zeroing what the frame before
// drew. An area from the caller is trusted no further than the canvas: it is cut to it first.
#include <algorithm>
#include <cstring>

#include "aseprite/internal.h"

namespace aseprite {
namespace {

// Canvas pixels from column Left up to Right, of rows Top up to Bottom.
struct Box {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
};

Box onCanvas(CanvasView canvas, const DrawnArea& area) {
    const int64_t left = std::clamp<int64_t>(area.X, 0, canvas.Width);
    const int64_t top = std::clamp<int64_t>(area.Y, 0, canvas.Height);
    return {.Left = left,
            .Top = top,
            .Right = std::clamp<int64_t>(int64_t{area.X} + area.Width, left, canvas.Width),
            .Bottom = std::clamp<int64_t>(int64_t{area.Y} + area.Height, top, canvas.Height)};
}

void zero(CanvasView canvas, const Box& box) {
    if (box.Right <= box.Left) {
        return;
    }
    for (int64_t y = box.Top; y < box.Bottom; ++y) {
        std::memset(canvas.Pixels.data() + (y * canvas.Width + box.Left) * 4, 0,
                    static_cast<size_t>(box.Right - box.Left) * 4);
    }
}

}  // namespace

DrawnArea unite(const DrawnArea& a, const DrawnArea& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    const int left = std::min(a.X, b.X);
    const int top = std::min(a.Y, b.Y);
    return {.X = left,
            .Y = top,
            .Width = std::max(a.X + a.Width, b.X + b.Width) - left,
            .Height = std::max(a.Y + a.Height, b.Y + b.Height) - top};
}

bool overlap(const DrawnArea& a, const DrawnArea& b) {
    return !a.Empty() && !b.Empty() && int64_t{a.X} < int64_t{b.X} + b.Width &&
           int64_t{b.X} < int64_t{a.X} + a.Width && int64_t{a.Y} < int64_t{b.Y} + b.Height &&
           int64_t{b.Y} < int64_t{a.Y} + a.Height;
}

void zeroOutside(CanvasView canvas, const DrawnArea& area, const DrawnArea& kept) {
    const Box box = onCanvas(canvas, area);
    // The kept rectangle cut to the box; it splits the box into the rows above and below it and
    // the parts to its left and right.
    const int64_t top = std::clamp<int64_t>(kept.Y, box.Top, box.Bottom);
    const int64_t bottom =
        kept.Empty() ? top : std::clamp<int64_t>(int64_t{kept.Y} + kept.Height, top, box.Bottom);
    const int64_t left = std::clamp<int64_t>(kept.X, box.Left, box.Right);
    const int64_t right = std::clamp<int64_t>(int64_t{kept.X} + kept.Width, left, box.Right);
    zero(canvas, {box.Left, box.Top, box.Right, top});
    zero(canvas, {box.Left, bottom, box.Right, box.Bottom});
    zero(canvas, {box.Left, top, left, bottom});
    zero(canvas, {right, top, box.Right, bottom});
}

}  // namespace aseprite
