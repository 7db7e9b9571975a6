// Scale-and-translate draws (every sprite, the background, the HUD's bars). Each axis is worked
// out once as runs of target pixels that show one texel; a sprite enlarged ten-fold is then
// written one texel row at a time and its opaque runs copied down the block. Only the visible box
// of a picture is drawn: a sprite is mostly transparent, and its transparent texels change nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/draw.h"

namespace engine::detail {
namespace {

// Beyond this many pixels from the origin nothing is ever visible, and doubles stay exact.
constexpr double farAway = 1e15;
// Beyond this many pixels per texel, block starts would leave the range of exact doubles.
constexpr double largestWholeScale = 1 << 20;

// How one axis of the source maps onto one axis of the target.
struct AxisMapping {
    double scale = 1;      // target pixels per source texel; negative mirrors
    double translate = 0;  // where texel coordinate 0 lands
    int texels = 0;        // the source's extent on this axis
};

// The covered target pixels of an axis, [begin, end) before clipping; empty when none is.
struct PixelRange {
    long long begin = 0, end = 0;
};

PixelRange coveredPixels(const AxisMapping& mapping) {
    const double s = mapping.scale;
    const double t = mapping.translate;
    const double far = t + s * mapping.texels;
    if (mapping.texels <= 0 || s == 0 || !std::isfinite(t) || !std::isfinite(far)) {
        return {};
    }
    const double low = std::min(t, far);
    const double high = std::max(t, far);
    if (high < -farAway || low > farAway) {
        return {};
    }
    const double begin = std::ceil(std::clamp(low, -farAway, farAway) - 0.5);
    const double end = std::ceil(std::clamp(high, -farAway, farAway) - 0.5);
    if (begin >= end) {
        return {};
    }
    return {static_cast<long long>(begin), static_cast<long long>(end)};
}

// Target pixels [pixelBegin, pixelEnd) of one axis all showing source texel `texel`.
struct TexelRun {
    int pixelBegin = 0, pixelEnd = 0;
    int texel = 0;
};

// The covered pixels of one axis inside [0, targetPixels) that show texels [keepBegin, keepEnd),
// in pixel order, grouped by texel: a pixel shows the texel its centre falls in. With a whole
// number of pixels per texel, texel blocks start every that many pixels from the first covered
// pixel; otherwise each boundary is estimated and checked against the rule.
std::vector<TexelRun> texelRuns(const AxisMapping& mapping, int keepBegin, int keepEnd,
                                int targetPixels) {
    std::vector<TexelRun> runs;
    const PixelRange covered = coveredPixels(mapping);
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

// Pixels of one target row, all from opaque texels or all from one partly transparent texel.
struct Segment {
    int begin = 0, end = 0;
    bool opaque = true;
    Color color{};  // the partly transparent texel
};

void blendRun(uint8_t* at, int count, Color color) {
    for (int i = 0; i < count; ++i, at += BytesPerPixel) {
        StorePixel(at, Blend(LoadPixel(at), color));
    }
}

// Writes the source rows onto the target: the first target row of a texel row is worked out, the
// others copy its opaque segments and blend its partly transparent ones again.
void drawTexelRows(Picture& target, const Picture& source,
                   const std::vector<TexelRun>& columns, const std::vector<TexelRun>& rows) {
    std::vector<Segment> segments;
    for (const TexelRun& row : rows) {
        const uint8_t* sourceRow = source.Row(row.texel);
        uint8_t* first = target.Row(row.pixelBegin);
        segments.clear();
        for (const TexelRun& column : columns) {
            const Pixel texel = LoadPixel(sourceRow + column.texel * BytesPerPixel);
            const uint8_t alpha = AlphaOf(texel);
            if (alpha == 0) {
                continue;
            }
            uint8_t* at = first + column.pixelBegin * BytesPerPixel;
            const int count = column.pixelEnd - column.pixelBegin;
            if (alpha != 255) {
                blendRun(at, count, Unpack(texel));
                segments.push_back({column.pixelBegin, column.pixelEnd, false, Unpack(texel)});
                continue;
            }
            for (int i = 0; i < count; ++i) {
                StorePixel(at + i * BytesPerPixel, texel);
            }
            if (!segments.empty() && segments.back().opaque &&
                segments.back().end == column.pixelBegin) {
                segments.back().end = column.pixelEnd;
            } else {
                segments.push_back({column.pixelBegin, column.pixelEnd, true, {}});
            }
        }
        for (int y = row.pixelBegin + 1; y < row.pixelEnd; ++y) {
            uint8_t* line = target.Row(y);
            for (const Segment& segment : segments) {
                const size_t offset = static_cast<size_t>(segment.begin) * BytesPerPixel;
                const int count = segment.end - segment.begin;
                if (segment.opaque) {
                    std::memcpy(line + offset, first + offset,
                                static_cast<size_t>(count) * BytesPerPixel);
                } else {
                    blendRun(line + offset, count, segment.color);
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

// An opaque picture drawn unscaled across (the background, every frame): whole rows copied.
void copyOpaqueRows(Picture& target, const Picture& source,
                    const std::vector<TexelRun>& columns, const std::vector<TexelRun>& rows) {
    const size_t bytes = columns.size() * BytesPerPixel;
    const size_t sourceOffset = static_cast<size_t>(columns.front().texel) * BytesPerPixel;
    const size_t targetOffset = static_cast<size_t>(columns.front().pixelBegin) * BytesPerPixel;
    for (const TexelRun& row : rows) {
        const uint8_t* from = source.Row(row.texel) + sourceOffset;
        for (int y = row.pixelBegin; y < row.pixelEnd; ++y) {
            std::memcpy(target.Row(y) + targetOffset, from, bytes);
        }
    }
}

}  // namespace

void DrawScaled(Picture& target, const Picture& source, const GeoM& m) {
    const TexelBox box = source.VisibleBox();
    if (box.Empty()) {
        return;
    }
    const auto columns = texelRuns({m.a, m.tx, source.Width()}, box.x0, box.x1, target.Width());
    const auto rows = texelRuns({m.d, m.ty, source.Height()}, box.y0, box.y1, target.Height());
    if (columns.empty() || rows.empty()) {
        return;
    }
    if (source.IsSolid()) {
        FillRect(target,
                 {columns.front().pixelBegin, rows.front().pixelBegin, columns.back().pixelEnd,
                  rows.back().pixelEnd},
                 source.Solid());
        return;
    }
    const bool copiedRows = box.opaque && oneTexelPerPixel(columns);
    const bool coversTarget = copiedRows && columns.front().pixelBegin == 0 &&
                              columns.back().pixelEnd == target.Width() &&
                              rows.front().pixelBegin == 0 && rows.back().pixelEnd == target.Height();
    if (target.DrawTarget(coversTarget) == nullptr) {
        return;
    }
    if (copiedRows) {
        copyOpaqueRows(target, source, columns, rows);
    } else {
        drawTexelRows(target, source, columns, rows);
    }
}

}  // namespace engine::detail
