// Frame composition: every compressed cel of a frame, inflated and drawn in chunk order, onto a
// new transparent canvas or onto a canvas that the caller keeps. A kept canvas is cleared only
// where the previous frame drew, so that a character's frame advance neither allocates nor zeroes
// the whole canvas again.
#include <algorithm>
#include <cstring>

#include "aseprite/internal.h"
#include "common/format.h"

namespace aseprite {
namespace {

quell::Status checkFrameIndex(int64_t frameIndex, size_t frameCount) {
    if (frameIndex < 0 || frameIndex >= static_cast<int64_t>(frameCount)) {
        return quell::Fail(
            quell::Format("frame index %lld out of range", static_cast<long long>(frameIndex)),
            ErrorFrameOutOfRange);
    }
    return {};
}

// The smallest area holding both.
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

// Zeroes `area`, cut to the canvas: an area from the caller is trusted no further than that.
void clearArea(CanvasView canvas, const DrawnArea& area) {
    const int64_t left = std::clamp<int64_t>(area.X, 0, canvas.Width);
    const int64_t right = std::clamp<int64_t>(int64_t{area.X} + area.Width, left, canvas.Width);
    const int64_t top = std::clamp<int64_t>(area.Y, 0, canvas.Height);
    const int64_t bottom = std::clamp<int64_t>(int64_t{area.Y} + area.Height, top, canvas.Height);
    for (int64_t y = top; y < bottom; ++y) {
        std::memset(canvas.Pixels.data() + (y * canvas.Width + left) * 4, 0,
                    static_cast<size_t>(right - left) * 4);
    }
}

// Inflates and draws one cel chunk; a cel that cannot be decoded draws nothing.
DrawnArea drawCelChunk(CanvasView canvas, std::span<const uint8_t> body, uint16_t colorDepth) {
    auto cel = readCelHeader(body);
    if (!cel) {
        return {};
    }
    const Cel& fields = cel->Fields;
    // At least one byte is kept, so that only a stream that inflates to nothing has no pixel data.
    const size_t pixelBytes =
        std::max<size_t>(size_t{fields.Width} * fields.Height * bytesPerPixel(colorDepth), 1);
    auto pixels = inflateCelStream(cel->Stream, pixelBytes);
    if (!pixels || pixels->empty()) {
        return {};
    }
    return drawCelPixels(canvas, fields, *pixels, colorDepth);
}

}  // namespace

quell::Result<DrawnArea> File::ComposeFrame(int64_t frameIndex, std::span<uint8_t> canvas,
                                            DrawnArea previous) const {
    if (auto valid = checkFrameIndex(frameIndex, Frames.size()); !valid) {
        return quell::Fail(valid.error());
    }
    const size_t canvasBytes = size_t{Header.Width} * Header.Height * 4;
    if (canvas.size() != canvasBytes) {
        return quell::Fail(
            quell::Format("a frame picture of %llu bytes does not fit the %ux%u canvas (%llu bytes)",
                          static_cast<unsigned long long>(canvas.size()), Header.Width,
                          Header.Height, static_cast<unsigned long long>(canvasBytes)),
            ErrorPictureSize);
    }
    const CanvasView view{Header.Width, Header.Height, canvas};
    clearArea(view, previous);
    DrawnArea drawn;
    for (const Chunk& chunk : Frames[frameIndex].Chunks) {
        if (chunk.Type == ChunkTypeCel) {
            drawn = unite(drawn, drawCelChunk(view, chunk.Data, Header.ColorDepth));
        }
    }
    return drawn;
}

quell::Result<Picture> File::GetFrameImage(int64_t frameIndex) const {
    if (auto valid = checkFrameIndex(frameIndex, Frames.size()); !valid) {
        return quell::Fail(valid.error());
    }
    Picture canvas;
    canvas.Width = Header.Width;
    canvas.Height = Header.Height;
    canvas.Pixels.assign(size_t{Header.Width} * Header.Height * 4, 0);
    (void)ComposeFrame(frameIndex, canvas.Pixels, {});
    return canvas;
}

}  // namespace aseprite
