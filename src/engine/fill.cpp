/*
 * Fills a rectangle of a picture with one colour. A recording picture notes the fill as an 'R'
 * entry instead of drawing it. Otherwise the rectangle is clipped to the picture and then either
 * blended pixel by pixel for a translucent colour, or, for an opaque one, written once into its
 * top row and copied down.
 */
#include <algorithm>
#include <cstring>

#include "engine/draw.h"

namespace engine::detail {

void FillRect(Picture& target, PixelRect rect, Color color) {
    if (target.Records()) {
        target.Record({'R', static_cast<uint64_t>(rect.x0), static_cast<uint64_t>(rect.y0),
                       static_cast<uint64_t>(rect.x1), static_cast<uint64_t>(rect.y1),
                       Pack(color)});
        return;
    }
    // Clamped as long long before narrowing to int: x0 = -5, x1 = 900 on a 640-wide picture gives
    // columns 0..640.
    const int x0 = static_cast<int>(std::max(rect.x0, 0LL));
    const int y0 = static_cast<int>(std::max(rect.y0, 0LL));
    const int x1 = static_cast<int>(std::min(rect.x1, static_cast<long long>(target.Width())));
    const int y1 = static_cast<int>(std::min(rect.y1, static_cast<long long>(target.Height())));
    // A fully transparent colour would leave every pixel as it is.
    if (x0 >= x1 || y0 >= y1 || color.a == 0 || target.DrawTarget() == nullptr) {
        return;
    }
    const size_t offset = static_cast<size_t>(x0) * BytesPerPixel;
    const int count = x1 - x0;
    if (color.a != 255) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* at = target.Row(y) + offset;
            for (int i = 0; i < count; ++i, at += BytesPerPixel) {
                StorePixel(at, Blend(LoadPixel(at), color));
            }
        }
        return;
    }
    // All rows get identical bytes, so each later row is one memcpy of this first row.
    uint8_t* first = target.Row(y0) + offset;
    for (int i = 0; i < count; ++i) {
        StorePixel(first + static_cast<size_t>(i) * BytesPerPixel, Pack(color));
    }
    for (int y = y0 + 1; y < y1; ++y) {
        std::memcpy(target.Row(y) + offset, first, static_cast<size_t>(count) * BytesPerPixel);
    }
}

}  // namespace engine::detail
