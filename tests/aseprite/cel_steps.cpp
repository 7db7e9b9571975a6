#include "cel_steps.h"

#include <vector>

#include "aseprite/internal.h"

namespace aseprite {

quell::Result<Cel> parseCelChunk(std::span<const uint8_t> body, size_t bytesPerCelPixel) {
    auto header = readCelHeader(body);
    if (!header) {
        return quell::Fail(header.error());
    }
    Cel& cel = header->Fields;
    auto pixels = inflateCelStream(header->Stream, keptPixelBytes(cel, bytesPerCelPixel));
    if (!pixels) {
        return quell::Fail(pixels.error());
    }
    cel.Pixels.assign(pixels->begin(), pixels->end());
    return std::move(cel);
}

quell::Status drawCelToImage(Picture& canvas, const Cel& cel, uint16_t colorDepth) {
    if (cel.Pixels.empty()) {
        return quell::Fail("no pixel data", ErrorNoPixelData);
    }
    (void)drawCelPixels({canvas.Width, canvas.Height, canvas.Pixels}, cel, cel.Pixels, colorDepth);
    return {};
}

}  // namespace aseprite
