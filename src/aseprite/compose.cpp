// Frame composition: every compressed cel of a frame, inflated and drawn in chunk order, onto a
// new transparent canvas or onto a canvas that the caller keeps. A kept canvas is cleared only
// where the previous frame drew and the new frame does not, so that a character's frame advance
// neither allocates nor zeroes the whole canvas again. A cel that fills whole canvas rows is
// inflated straight into them rather than copied there.
#include <algorithm>
#include <cstdint>
#include <optional>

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

// Inflates a cel and draws it; gives how many of its pixels had data: none when the cel cannot be
// decoded, which then draws nothing.
int64_t inflateAndDraw(CanvasView canvas, const CelHeader& cel, uint16_t colorDepth) {
    const size_t bpp = bytesPerPixel(colorDepth);
    auto pixels = inflateCelStream(cel.Stream, keptPixelBytes(cel.Fields, bpp));
    if (!pixels) {
        return 0;
    }
    (void)drawCelPixels(canvas, cel.Fields, *pixels, colorDepth);
    return static_cast<int64_t>(pixels->size() / bpp);
}

// Whether a cel's inflated bytes are, byte for byte, what it draws into whole canvas rows: bytes
// drawn as they are, as wide as the canvas and wholly on it.
bool drawsWholeCanvasRows(CanvasView canvas, const Cel& cel, uint16_t colorDepth) {
    return drawsInflatedBytes(colorDepth, cel.Opacity) && cel.X == 0 && cel.Width == canvas.Width &&
           cel.Width > 0 && cel.Height > 0 && cel.Y >= 0 &&
           int64_t{cel.Y} + cel.Height <= canvas.Height;
}

// Inflates such a cel straight into its canvas rows, sparing a copy of the whole cel; gives how
// many of its pixels had data, or nothing when the stream needs zlib's way (the rows then hold
// anything, to be drawn over or zeroed).
std::optional<int64_t> inflateIntoCanvasRows(CanvasView canvas, const CelHeader& cel) {
    const size_t celBytes = keptPixelBytes(cel.Fields, 4);
    const std::span<uint8_t> rows = canvas.Pixels.subspan(size_t(cel.Fields.Y) * canvas.Width * 4,
                                                          inflateBufferBytes(cel.Stream, celBytes));
    const std::optional<size_t> inflated = inflateWholeStream(cel.Stream, rows);
    if (!inflated) {
        return std::nullopt;
    }
    return static_cast<int64_t>(*inflated / 4);
}

// Draws a cel where no earlier cel of this frame drew, so that its rectangle holds zeros or the
// previous frame's pixels: each visible pixel is drawn or zeroed. Gives the pixels with data.
int64_t drawOnFreshArea(CanvasView canvas, const CelHeader& cel, const VisibleCel& visible,
                        uint16_t colorDepth) {
    std::optional<int64_t> pixelsWithData;
    if (drawsWholeCanvasRows(canvas, cel.Fields, colorDepth)) {
        pixelsWithData = inflateIntoCanvasRows(canvas, cel);
    }
    if (!pixelsWithData) {
        pixelsWithData = inflateAndDraw(canvas, cel, colorDepth);
    }
    zeroPixelsWithoutData(canvas, cel.Fields, visible, *pixelsWithData);
    return *pixelsWithData;
}

// Draws a frame's cels in chunk order onto a canvas that holds `previous` from the frame before
// and zeros elsewhere. The first cel draws or zeroes its whole rectangle, so the previous frame's
// pixels are cleared only outside it: a character's frames mostly cover the same spot.
class FrameDrawing {
  public:
    FrameDrawing(CanvasView canvas, uint16_t colorDepth, const DrawnArea& previous)
        : canvas_(canvas), colorDepth_(colorDepth), previous_(previous) {}

    void Draw(const CelHeader& cel) {
        const VisibleCel visible = visiblePart(canvas_, cel.Fields);
        const int64_t celPixels = int64_t{cel.Fields.Width} * cel.Fields.Height;
        const DrawnArea rectangle = areaWithData(cel.Fields, visible, celPixels);
        clearPrevious(rectangle);
        if (visible.Empty()) {
            return;  // nothing of it would land on the canvas
        }
        const int64_t pixelsWithData = overlap(drawn_, rectangle)
                                           ? inflateAndDraw(canvas_, cel, colorDepth_)
                                           : drawOnFreshArea(canvas_, cel, visible, colorDepth_);
        drawn_ = unite(drawn_, areaWithData(cel.Fields, visible, pixelsWithData));
    }

    // Gives the area drawn, after clearing the previous frame's area if no cel did.
    DrawnArea Finish() {
        clearPrevious({});
        return drawn_;
    }

  private:
    void clearPrevious(const DrawnArea& firstCelRectangle) {
        if (!previousCleared_) {
            zeroOutside(canvas_, previous_, firstCelRectangle);
            previousCleared_ = true;
        }
    }

    CanvasView canvas_;
    uint16_t colorDepth_;
    DrawnArea previous_;
    bool previousCleared_ = false;
    DrawnArea drawn_;
};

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
    FrameDrawing drawing({Header.Width, Header.Height, canvas}, Header.ColorDepth, previous);
    for (const Chunk& chunk : Frames[frameIndex].Chunks) {
        if (chunk.Type != ChunkTypeCel) {
            continue;
        }
        if (auto cel = readCelHeader(chunk.Data)) {
            drawing.Draw(*cel);
        }
    }
    return drawing.Finish();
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
