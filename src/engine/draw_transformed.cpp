// Rotated or sheared draws: every target pixel in the transformed rectangle's bounds is mapped
// back to the source through the inverse transform, and shows the texel its centre lands on.
// Rare in a side-view game, so simplicity wins over speed.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/draw.h"

namespace engine::detail {
namespace {

// The first pixel whose centre is at or beyond `edge`, kept inside [0, pixels].
int firstPixelFrom(double edge, int pixels) {
    return static_cast<int>(std::clamp(std::ceil(edge - 0.5), 0.0, static_cast<double>(pixels)));
}

}  // namespace

void DrawTransformed(Picture& target, const Picture& source, const GeoM& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        return;
    }
    const double w = source.Width(), h = source.Height();
    double left = m.tx, right = m.tx, top = m.ty, bottom = m.ty;
    for (const auto& [u, v] : {std::pair{w, 0.0}, std::pair{0.0, h}, std::pair{w, h}}) {
        const double x = m.a * u + m.b * v + m.tx, y = m.c * u + m.d * v + m.ty;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const int x0 = firstPixelFrom(left, target.Width()), x1 = firstPixelFrom(right, target.Width());
    const int y0 = firstPixelFrom(top, target.Height()), y1 = firstPixelFrom(bottom, target.Height());
    if (x0 >= x1 || y0 >= y1 || target.DrawTarget() == nullptr) {
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint8_t* at = target.Row(y) + static_cast<size_t>(x0) * BytesPerPixel;
        for (int x = x0; x < x1; ++x, at += BytesPerPixel) {
            const double dx = x + 0.5 - m.tx, dy = y + 0.5 - m.ty;
            const double u = (m.d * dx - m.b * dy) / det, v = (m.a * dy - m.c * dx) / det;
            if (!(u >= 0 && u < w && v >= 0 && v < h)) {
                continue;
            }
            const Pixel texel = source.At(static_cast<int>(u), static_cast<int>(v));
            const uint8_t alpha = AlphaOf(texel);
            if (alpha == 255) {
                StorePixel(at, texel);
            } else if (alpha != 0) {
                StorePixel(at, Blend(LoadPixel(at), Unpack(texel)));
            }
        }
    }
}

}  // namespace engine::detail
