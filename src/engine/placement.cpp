#include "engine/placement.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Beyond this many pixels from the origin nothing is ever visible, and doubles stay exact.
constexpr double farAway = 1e15;
constexpr double largestWholeScale = 1 << 20;

struct Blocks {
    long long first;  // the target pixel where display block 0 starts
    long long size;   // pixels per texel
};

// Display order runs left to right on the target; a mirrored axis shows its last texel first.
AxisSpan toSourceOrder(const AxisMapping& mapping, long long displayBegin, long long displayEnd,
                       long long pixelBegin, long long pixelEnd) {
    const long long n = mapping.texels;
    const bool mirrored = mapping.scale < 0;
    return AxisSpan{
        .texelBegin = static_cast<int>(mirrored ? n - displayEnd : displayBegin),
        .texelEnd = static_cast<int>(mirrored ? n - displayBegin : displayEnd),
        .pixelBegin = static_cast<int>(pixelBegin),
        .pixelEnd = static_cast<int>(pixelEnd),
    };
}

std::vector<AxisSpan> wholeBlockSpans(const AxisMapping& mapping, const Blocks& blocks,
                                      long long keepBegin, long long keepEnd, int targetPixels) {
    const long long n = mapping.texels;
    const long long shownBegin = mapping.scale < 0 ? n - keepEnd : keepBegin;
    const long long shownEnd = mapping.scale < 0 ? n - keepBegin : keepEnd;
    const long long k = blocks.size;
    const long long visibleBegin = std::max(blocks.first + k * shownBegin, 0LL);
    const long long visibleEnd = std::min(blocks.first + k * shownEnd, (long long)targetPixels);
    if (visibleBegin >= visibleEnd) {
        return {};
    }
    auto blockStart = [&](long long display) { return blocks.first + k * display; };

    std::vector<AxisSpan> spans;
    long long display = (visibleBegin - blocks.first) / k;
    long long pixel = visibleBegin;
    if (pixel != blockStart(display)) {  // the first block is cut by the target's edge
        const long long end = std::min(blockStart(display + 1), visibleEnd);
        spans.push_back(toSourceOrder(mapping, display, display + 1, pixel, end));
        ++display;
        pixel = end;
    }
    const long long wholeEnd = (visibleEnd - blocks.first) / k;
    if (wholeEnd > display) {
        spans.push_back(toSourceOrder(mapping, display, wholeEnd, pixel, blockStart(wholeEnd)));
        display = wholeEnd;
        pixel = blockStart(wholeEnd);
    }
    if (pixel < visibleEnd) {  // the last block is cut by the target's edge
        spans.push_back(toSourceOrder(mapping, display, display + 1, pixel, visibleEnd));
    }
    return spans;
}

}  // namespace

PixelRange CoveredPixels(const AxisMapping& mapping) {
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

std::vector<AxisSpan> AxisSpans(const AxisMapping& mapping, int keepBegin, int keepEnd,
                                int targetPixels) {
    keepBegin = std::max(keepBegin, 0);
    keepEnd = std::min(keepEnd, mapping.texels);
    const PixelRange covered = CoveredPixels(mapping);
    if (keepBegin >= keepEnd || covered.begin >= covered.end || targetPixels <= 0) {
        return {};
    }
    const double k = std::abs(mapping.scale);
    if (k == std::floor(k) && k <= largestWholeScale) {
        const Blocks blocks{covered.begin, static_cast<long long>(k)};
        return wholeBlockSpans(mapping, blocks, keepBegin, keepEnd, targetPixels);
    }
    // A fractional scale cannot be cut into exact blocks: one span, left for the renderer to clip.
    if (covered.end <= 0 || covered.begin >= targetPixels) {
        return {};
    }
    constexpr long long limit = 1 << 28;
    if (covered.begin < -limit || covered.end > limit) {
        return {};
    }
    return {AxisSpan{0, mapping.texels, static_cast<int>(covered.begin),
                     static_cast<int>(covered.end)}};
}

}  // namespace engine
