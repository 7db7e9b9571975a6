// Compressed cel chunks (0x2005, type 2): reading their fields and drawing their inflated pixels
// onto a canvas. Colour bytes are copied as they are (straight alpha, never blended with what lies
// below); only alpha is scaled by the cel's opacity. Raw and linked cels are not drawn.
#include <algorithm>
#include <cstring>

#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

uint8_t scaledAlpha(uint8_t alpha, uint8_t opacity) {
    return static_cast<uint8_t>(alpha * opacity / 255);
}

// Row converters: `count` cel pixels at `in` to canvas pixels at `out`, one per pixel format.

// A character's cel rows are a few dozen pixels, for which calling memcpy costs more than the copy
// itself; 16 bytes at a time, the last 16 overlapping the ones before, stays inline.
void copyPixels(const uint8_t* in, uint8_t* out, int64_t count, uint8_t) {
    const auto bytes = static_cast<size_t>(count) * 4;
    if (bytes < 16) {
        for (size_t at = 0; at < bytes; at += 4) {
            std::memcpy(out + at, in + at, 4);
        }
        return;
    }
    for (size_t at = 0; at + 16 < bytes; at += 16) {
        std::memcpy(out + at, in + at, 16);
    }
    std::memcpy(out + bytes - 16, in + bytes - 16, 16);
}

void copyPixelsScalingAlpha(const uint8_t* in, uint8_t* out, int64_t count, uint8_t opacity) {
    for (int64_t i = 0; i < count; ++i, in += 4, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = scaledAlpha(in[3], opacity);
    }
}

void greyAlphaToRgba(const uint8_t* in, uint8_t* out, int64_t count, uint8_t opacity) {
    for (int64_t i = 0; i < count; ++i, in += 2, out += 4) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = scaledAlpha(in[1], opacity);
    }
}

void greyToRgba(const uint8_t* in, uint8_t* out, int64_t count, uint8_t opacity) {
    for (int64_t i = 0; i < count; ++i, ++in, out += 4) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = opacity;  // 255 scaled by the opacity
    }
}

void transparentPixels(const uint8_t*, uint8_t* out, int64_t count, uint8_t) {
    std::memset(out, 0, static_cast<size_t>(count) * 4);
}

// The rows of a cel drawn onto the canvas: the first row's pixels in the cel data and on the
// canvas, the distance between rows in each, and how many pixels of each row are drawn.
struct DrawnRows {
    const uint8_t* In = nullptr;
    uint8_t* Out = nullptr;
    int64_t InStride = 0;
    int64_t OutStride = 0;
    int64_t Rows = 0;
    int64_t Width = 0;
    int64_t LastRowWidth = 0;  // the data may end inside the last row
};

// The pixel format is chosen once per cel, so the loop over rows and pixels does not branch on it.
template <void (*convertRow)(const uint8_t*, uint8_t*, int64_t, uint8_t)>
void convertRows(const DrawnRows& rows, uint8_t opacity) {
    const uint8_t* in = rows.In;
    uint8_t* out = rows.Out;
    for (int64_t row = 0; row + 1 < rows.Rows; ++row, in += rows.InStride, out += rows.OutStride) {
        convertRow(in, out, rows.Width, opacity);
    }
    convertRow(in, out, rows.LastRowWidth, opacity);
}

void convertRows(const DrawnRows& rows, uint16_t colorDepth, uint8_t opacity) {
    if (drawsInflatedBytes(colorDepth, opacity)) {
        return convertRows<copyPixels>(rows, opacity);
    }
    switch (colorDepth) {
        case 32:
            return convertRows<copyPixelsScalingAlpha>(rows, opacity);
        case 16:
            return convertRows<greyAlphaToRgba>(rows, opacity);
        case 8:
            return convertRows<greyToRgba>(rows, opacity);
        default:
            return convertRows<transparentPixels>(rows, opacity);
    }
}

}  // namespace

size_t bytesPerPixel(uint16_t colorDepth) {
    return std::max<size_t>(colorDepth / 8, 1);
}

size_t keptPixelBytes(const Cel& cel, size_t bytesPerCelPixel) {
    // At least one byte is kept, so that only a stream that inflates to nothing has no pixel data.
    return std::max<size_t>(size_t{cel.Width} * cel.Height * bytesPerCelPixel, 1);
}

bool drawsInflatedBytes(uint16_t colorDepth, uint8_t opacity) {
    return colorDepth == 32 && opacity == 255;
}

quell::Result<CelHeader> readCelHeader(std::span<const uint8_t> body) {
    Cursor c(body);
    Cel cel;
    quell::Status status = FieldReader(c)
                               .Read(cel.LayerIndex)
                               .Read(cel.X)
                               .Read(cel.Y)
                               .Read(cel.Opacity)
                               .Read(cel.Type)
                               .Read(cel.ZIndex)
                               .Status();
    if (!status) {
        return quell::Fail(status.error());
    }
    c.Skip(5);  // reserved
    if (cel.Type != CelTypeCompressedImage) {
        return quell::Fail(quell::Format("unsupported cel type: %d", cel.Type),
                           ErrorUnsupportedCel);
    }
    status = FieldReader(c).Read(cel.Width).Read(cel.Height).Status();
    if (!status) {
        return quell::Fail(status.error());
    }
    return CelHeader{std::move(cel), c.Rest()};
}

VisibleCel visiblePart(CanvasView canvas, const Cel& cel) {
    return {.XBegin = std::max<int64_t>(0, -int64_t{cel.X}),
            .XEnd = std::min<int64_t>(cel.Width, int64_t{canvas.Width} - cel.X),
            .YBegin = std::max<int64_t>(0, -int64_t{cel.Y}),
            .YEnd = std::min<int64_t>(cel.Height, int64_t{canvas.Height} - cel.Y)};
}

DrawnArea areaWithData(const Cel& cel, const VisibleCel& visible, int64_t pixelsWithData) {
    if (visible.Empty() || pixelsWithData <= visible.XBegin) {
        return {};
    }
    // Pixels are numbered row by row, so a row has data on the canvas when its first visible
    // pixel has; the first visible row is the widest.
    const int64_t rowsReached = (pixelsWithData - visible.XBegin + cel.Width - 1) / cel.Width;
    const int64_t yEnd = std::min(visible.YEnd, rowsReached);
    if (yEnd <= visible.YBegin) {
        return {};
    }
    const int64_t xEnd = std::min(visible.XEnd, pixelsWithData - visible.YBegin * cel.Width);
    return {.X = static_cast<int>(cel.X + visible.XBegin),
            .Y = static_cast<int>(cel.Y + visible.YBegin),
            .Width = static_cast<int>(xEnd - visible.XBegin),
            .Height = static_cast<int>(yEnd - visible.YBegin)};
}

DrawnArea drawCelPixels(CanvasView canvas, const Cel& cel, std::span<const uint8_t> pixels,
                        uint16_t colorDepth) {
    const auto bpp = static_cast<int64_t>(bytesPerPixel(colorDepth));
    const VisibleCel visible = visiblePart(canvas, cel);
    const int64_t pixelsWithData = static_cast<int64_t>(pixels.size()) / bpp;
    const DrawnArea area = areaWithData(cel, visible, pixelsWithData);
    if (area.Empty()) {
        return area;
    }
    const int64_t lastRow = visible.YBegin + area.Height - 1;
    const DrawnRows rows{
        .In = pixels.data() + (visible.YBegin * cel.Width + visible.XBegin) * bpp,
        .Out = canvas.Pixels.data() + (int64_t{area.Y} * canvas.Width + area.X) * 4,
        .InStride = cel.Width * bpp,
        .OutStride = int64_t{canvas.Width} * 4,
        .Rows = area.Height,
        .Width = area.Width,
        .LastRowWidth =
            std::min(visible.XEnd, pixelsWithData - lastRow * cel.Width) - visible.XBegin};
    convertRows(rows, colorDepth, cel.Opacity);
    return area;
}

void zeroPixelsWithoutData(CanvasView canvas, const Cel& cel, const VisibleCel& visible,
                           int64_t pixelsWithData) {
    if (visible.Empty()) {
        return;
    }
    const int64_t firstRow = std::max(visible.YBegin, pixelsWithData / cel.Width);
    for (int64_t y = firstRow; y < visible.YEnd; ++y) {
        const int64_t xStart =
            std::clamp(pixelsWithData - y * cel.Width, visible.XBegin, visible.XEnd);
        uint8_t* out =
            canvas.Pixels.data() + ((cel.Y + y) * int64_t{canvas.Width} + cel.X + xStart) * 4;
        std::memset(out, 0, static_cast<size_t>(visible.XEnd - xStart) * 4);
    }
}

}  // namespace aseprite
