/*
 * Decodes each cel chunk of one frame into a FrameCel that keeps only the part landing on the
 * canvas, as straight RGBA. Writes and At then answer per canvas pixel. Cels whose header cannot
 * be read, that lie wholly off the canvas, or whose stream gives no bytes are left out without a
 * message.
 */
#include "frame_cels.h"

#include "aseprite/internal.h"

namespace spriteinfo {
namespace {

// Only the canvas size matters for what of a cel lands on it.
aseprite::CanvasView canvasOf(const aseprite::File& file) {
    return {.Width = file.Header.Width, .Height = file.Header.Height, .Pixels = {}};
}

}  // namespace

// The pixel's index in the cel's full pixel grid is firstPixel + row * celWidth + column. Example:
// width 10, visible from (0, 0), 35 pixels of data: row 3, column 5 gives 35, which is not
// written. 64-bit arithmetic keeps the index from overflowing.
bool FrameCel::Writes(int x, int y) const {
    const int64_t column = int64_t{x} - area.X;
    const int64_t row = int64_t{y} - area.Y;
    return column >= 0 && column < area.Width && row >= 0 && row < area.Height &&
           firstPixel + row * celWidth + column < pixelsWithData;
}

// Nothing is checked here, so call it only where Writes is true.
const uint8_t* FrameCel::At(int x, int y) const {
    return pixels.data() + ((int64_t{y} - area.Y) * area.Width + (int64_t{x} - area.X)) * 4;
}

std::vector<FrameCel> DecodeFrameCels(const aseprite::File& file, int frame) {
    std::vector<FrameCel> cels;
    const uint16_t depth = file.Header.ColorDepth;
    for (const aseprite::Chunk& chunk : file.Frames[frame].Chunks) {
        if (chunk.Type != aseprite::ChunkTypeCel) {
            continue;
        }
        auto header = aseprite::readCelHeader(chunk.Data);
        if (!header) {
            continue;
        }
        const aseprite::Cel& fields = header->Fields;
        const aseprite::VisibleCel visible = aseprite::visiblePart(canvasOf(file), fields);
        if (visible.Empty()) {
            continue;
        }
        const size_t bpp = aseprite::bytesPerPixel(depth);
        auto inflated =
            aseprite::inflateCelStream(header->Stream, aseprite::keptPixelBytes(fields, bpp));
        if (!inflated || inflated->empty()) {
            continue;
        }
        FrameCel cel{.layer = fields.LayerIndex,
                     .zIndex = fields.ZIndex,
                     .area = {.X = static_cast<int>(fields.X + visible.XBegin),
                              .Y = static_cast<int>(fields.Y + visible.YBegin),
                              .Width = static_cast<int>(visible.XEnd - visible.XBegin),
                              .Height = static_cast<int>(visible.YEnd - visible.YBegin)},
                     .celWidth = fields.Width,
                     .firstPixel = visible.YBegin * fields.Width + visible.XBegin,
                     .pixelsWithData = static_cast<int64_t>(inflated->size() / bpp)};
        // Counts whole pixels: 10 bytes at 4 bytes per pixel give 2.
        cel.pixels.assign(size_t(cel.area.Width) * cel.area.Height * 4, 0);
        // Drawn onto its own rectangle: the cel moves by as much as the rectangle does.
        aseprite::Cel placed = fields;
        // Moving the cel back by the visible part's start puts that part's top-left corner at (0,
        // 0) of the cel's own buffer.
        placed.X = static_cast<int16_t>(-visible.XBegin);
        placed.Y = static_cast<int16_t>(-visible.YBegin);
        (void)aseprite::drawCelPixels({cel.area.Width, cel.area.Height, cel.pixels}, placed, *inflated,
                                depth);
        cels.push_back(std::move(cel));
    }
    return cels;
}

}  // namespace spriteinfo
