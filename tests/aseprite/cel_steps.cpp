/*
 * Splits cel handling into two steps for tests. parseCelChunk reads the header and inflates the
 * stream, capped at the kept pixel bytes, into a DecodedCel that owns them. drawCelToImage paints
 * those pixels onto a canvas and refuses a cel whose stream inflated to nothing.
 */
#include "cel_steps.h"

#include <vector>

#include "aseprite/internal.h"

namespace aseprite {

quell::Result<DecodedCel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel) {
    auto header = readCelHeader(body);
    if (!header) {
        return quell::Fail(header.error());
    }
    auto pixels =
        inflateCelStream(header->Stream, keptPixelBytes(header->Fields, bytesPerCelPixel));
    if (!pixels) {
        return quell::Fail(pixels.error());
    }
    return DecodedCel{header->Fields, std::vector<uint8_t>(pixels->begin(), pixels->end())};
}

quell::Status drawCelToImage(Picture& canvas, const DecodedCel& cel, uint16_t colorDepth) {
    if (cel.Pixels.empty()) {
        return quell::Fail("no pixel data", ErrorNoPixelData);
    }
    (void)drawCelPixels({canvas.Width, canvas.Height, canvas.Pixels}, cel.Fields, cel.Pixels,
                        colorDepth);
    return {};
}

}  // namespace aseprite
