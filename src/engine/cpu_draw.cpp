#include "engine/cpu_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/pixel_layout.h"
#include "engine/placement.h"
#include "engine/render_context.h"

namespace engine::detail {
namespace {

// Beyond this many pixels per texel, block starts would leave the range of exact doubles.
constexpr double largestWholeScale = 1 << 20;

// Target pixels [pixelBegin, pixelEnd) of one axis all showing source texel `texel`.
struct TexelRun {
    int pixelBegin = 0, pixelEnd = 0;
    int texel = 0;
};

// The covered pixels of one axis inside [0, targetPixels) that show texels [keepBegin, keepEnd),
// in pixel order, grouped by texel: a pixel shows the texel its centre falls in. Worked out a
// texel at a time, each boundary checked against that rule.
std::vector<TexelRun> texelRuns(const AxisMapping& mapping, int keepBegin, int keepEnd,
                                int targetPixels) {
    std::vector<TexelRun> runs;
    const PixelRange covered = CoveredPixels(mapping);
    const long long begin = std::max(covered.begin, 0LL);
    const long long end = std::min(covered.end, static_cast<long long>(targetPixels));
    const long long n = mapping.texels;
    if (begin >= end || keepBegin >= keepEnd) {
        return runs;
    }
    const bool mirrored = mapping.scale < 0;
    const double low = std::min(mapping.translate, mapping.translate + mapping.scale * n);
    const double pixelsPerTexel = std::abs(mapping.scale);
    // Texels counted from the axis's low end, the order the pixels show them in.
    const auto indexAt = [&](long long pixel) {
        const double fromLow =
            std::floor((static_cast<double>(pixel) + 0.5 - low) / pixelsPerTexel);
        return static_cast<long long>(std::clamp(fromLow, 0.0, n - 1.0));
    };
    // With a whole number of pixels per texel, texel blocks start every that many pixels from the
    // first covered pixel (placement.h); otherwise each boundary is estimated and checked.
    const bool wholeBlocks =
        pixelsPerTexel == std::floor(pixelsPerTexel) && pixelsPerTexel <= largestWholeScale;
    const auto firstPixelOf = [&](long long index) {
        if (wholeBlocks) {
            const long long start = covered.begin + static_cast<long long>(pixelsPerTexel) * index;
            return std::clamp(start, begin, end);
        }
        const double estimate = std::ceil(low + static_cast<double>(index) * pixelsPerTexel - 0.5);
        long long pixel = static_cast<long long>(std::clamp(estimate, 1.0 * begin, 1.0 * end));
        while (pixel > begin && indexAt(pixel - 1) >= index) {
            --pixel;
        }
        while (pixel < end && indexAt(pixel) < index) {
            ++pixel;
        }
        return pixel;
    };
    const long long keepLow = mirrored ? n - keepEnd : keepBegin;
    const long long keepHigh = mirrored ? n - keepBegin : keepEnd;
    const long long first = std::max(indexAt(begin), keepLow);
    const long long last = std::min(indexAt(end - 1) + 1, keepHigh);
    long long pixel = firstPixelOf(first);
    for (long long index = first; index < last; ++index) {
        const long long next = firstPixelOf(index + 1);
        if (pixel < next) {
            const long long texel = mirrored ? n - 1 - index : index;
            runs.push_back(
                {static_cast<int>(pixel), static_cast<int>(next), static_cast<int>(texel)});
        }
        pixel = next;
    }
    return runs;
}

uint8_t* pixelAt(Image::Impl& image, int x, int y) {
    const size_t index = static_cast<size_t>(y) * image.width + x;
    return image.pixels.data() + index * BytesPerPixel;
}

void fillRun(uint8_t* at, int count, uint32_t pixel) {
    for (int i = 0; i < count; ++i) {
        StorePixel(at + static_cast<size_t>(i) * BytesPerPixel, pixel);
    }
}

void blendRun(uint8_t* at, int count, const PixelLayout& layout, Color colour) {
    for (int i = 0; i < count; ++i) {
        uint8_t* pixel = at + static_cast<size_t>(i) * BytesPerPixel;
        StorePixel(pixel, layout.Blend(LoadPixel(pixel), colour));
    }
}

// Covers [x0, x1) x [y0, y1), inside the target, with the colour: the first row pixel by pixel,
// the others copied from it when the colour is opaque.
void fillRect(Image::Impl& target, const PixelLayout& layout, int x0, int y0, int x1, int y1,
              Color colour) {
    if (x0 >= x1 || y0 >= y1 || colour.a == 0) {
        return;
    }
    const int count = x1 - x0;
    if (colour.a != 255) {
        for (int y = y0; y < y1; ++y) {
            blendRun(pixelAt(target, x0, y), count, layout, colour);
        }
        return;
    }
    uint8_t* first = pixelAt(target, x0, y0);
    fillRun(first, count, layout.Pack(colour));
    for (int y = y0 + 1; y < y1; ++y) {
        std::memcpy(pixelAt(target, x0, y), first, static_cast<size_t>(count) * BytesPerPixel);
    }
}

// Pixels of one target row, all from opaque texels or all from one partly transparent texel.
struct Segment {
    int begin = 0, end = 0;
    bool opaque = true;
    Color colour{};  // the partly transparent texel
};

// Writes the source rows onto the target: each target row of a texel row is either worked out
// (the first) or its opaque segments copied from the first.
void drawTexelRows(Image::Impl& target, const uint8_t* texels, int sourceWidth,
                   const std::vector<TexelRun>& columns, const std::vector<TexelRun>& rows) {
    const PixelLayout layout(target.format);
    std::vector<Segment> segments;
    for (const TexelRun& row : rows) {
        const uint8_t* sourceRow =
            texels + static_cast<size_t>(row.texel) * sourceWidth * BytesPerPixel;
        uint8_t* first = pixelAt(target, 0, row.pixelBegin);
        segments.clear();
        for (const TexelRun& column : columns) {
            const Color texel =
                TexelAt(sourceRow + static_cast<size_t>(column.texel) * BytesPerPixel);
            if (texel.a == 0) {
                continue;
            }
            uint8_t* at = first + static_cast<size_t>(column.pixelBegin) * BytesPerPixel;
            const int count = column.pixelEnd - column.pixelBegin;
            if (texel.a != 255) {
                blendRun(at, count, layout, texel);
                segments.push_back({column.pixelBegin, column.pixelEnd, false, texel});
                continue;
            }
            fillRun(at, count, layout.Pack(texel));
            if (!segments.empty() && segments.back().opaque &&
                segments.back().end == column.pixelBegin) {
                segments.back().end = column.pixelEnd;
            } else {
                segments.push_back({column.pixelBegin, column.pixelEnd, true, {}});
            }
        }
        for (int y = row.pixelBegin + 1; y < row.pixelEnd; ++y) {
            uint8_t* line = pixelAt(target, 0, y);
            for (const Segment& segment : segments) {
                const size_t offset = static_cast<size_t>(segment.begin) * BytesPerPixel;
                const int count = segment.end - segment.begin;
                if (segment.opaque) {
                    std::memcpy(line + offset, first + offset,
                                static_cast<size_t>(count) * BytesPerPixel);
                } else {
                    blendRun(line + offset, count, layout, segment.colour);
                }
            }
        }
    }
}

// Whether every column run is one pixel showing the texel after the previous one: an unscaled,
// unmirrored axis.
bool oneTexelPerPixel(const std::vector<TexelRun>& columns) {
    for (size_t i = 0; i < columns.size(); ++i) {
        const TexelRun& run = columns[i];
        if (run.pixelEnd - run.pixelBegin != 1 ||
            run.texel != columns[0].texel + static_cast<int>(i) ||
            run.pixelBegin != columns[0].pixelBegin + static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}

// An opaque picture drawn unscaled across (the background, every frame): whole rows copied, the
// picture held in the target's layout.
void copyOpaqueRows(Image::Impl& target, Image::Impl& source, const std::vector<TexelRun>& columns,
                    const std::vector<TexelRun>& rows) {
    const uint8_t* packed = source.PixelsIn(target.format).data();
    const size_t bytes = columns.size() * BytesPerPixel;
    const size_t sourcePitch = static_cast<size_t>(source.width) * BytesPerPixel;
    const size_t sourceColumn = static_cast<size_t>(columns.front().texel) * BytesPerPixel;
    for (const TexelRun& row : rows) {
        const uint8_t* from = packed + static_cast<size_t>(row.texel) * sourcePitch + sourceColumn;
        for (int y = row.pixelBegin; y < row.pixelEnd; ++y) {
            std::memcpy(pixelAt(target, columns.front().pixelBegin, y), from, bytes);
        }
    }
}

}  // namespace

bool DrawsOnCpu() {
    return SoftwareRenderer();
}

void CpuDrawAxisAligned(Image::Impl& target, Image::Impl& source, const GeoM& m) {
    const AxisMapping across{m.a, m.tx, source.width};
    const AxisMapping down{m.d, m.ty, source.height};
    if (source.holds == Image::Impl::Holds::Colour) {
        const auto columns = texelRuns(across, 0, source.width, target.width);
        const auto rows = texelRuns(down, 0, source.height, target.height);
        if (columns.empty() || rows.empty()) {
            return;
        }
        if (!target.CpuTarget()) {
            return;
        }
        fillRect(target, PixelLayout(target.format), columns.front().pixelBegin,
                 rows.front().pixelBegin, columns.back().pixelEnd, rows.back().pixelEnd,
                 source.colour);
        return;
    }
    const TexelBox box = source.VisibleBox();
    if (box.Empty()) {
        return;
    }
    const auto columns = texelRuns(across, box.x0, box.x1, target.width);
    const auto rows = texelRuns(down, box.y0, box.y1, target.height);
    if (columns.empty() || rows.empty()) {
        return;
    }
    if (!target.CpuTarget()) {
        return;
    }
    if (box.opaque && oneTexelPerPixel(columns)) {
        copyOpaqueRows(target, source, columns, rows);
        return;
    }
    const std::vector<uint8_t>& texels = source.RgbaPixels();
    drawTexelRows(target, texels.data(), source.width, columns, rows);
}

void CpuFillRects(Image::Impl& target, std::span<const SDL_Rect> rects, Color colour) {
    if (colour.a == 0 || rects.empty()) {
        return;
    }
    if (!target.CpuTarget()) {
        return;
    }
    const PixelLayout layout(target.format);
    for (const SDL_Rect& rect : rects) {
        const long long x0 = std::max<long long>(rect.x, 0);
        const long long y0 = std::max<long long>(rect.y, 0);
        const long long x1 = std::min<long long>(1LL * rect.x + rect.w, target.width);
        const long long y1 = std::min<long long>(1LL * rect.y + rect.h, target.height);
        fillRect(target, layout, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                 static_cast<int>(y1), colour);
    }
}

}  // namespace engine::detail
