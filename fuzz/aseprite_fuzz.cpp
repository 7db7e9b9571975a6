// Parses any bytes as a sprite file and composes the frames of what loads.
#include <cstddef>
#include <cstdint>

#include "aseprite/aseprite.h"

namespace {

// The reader allows canvases of up to 2^26 pixels, so a few header bytes could make one input
// allocate and zero gigabytes of canvas and slow the search to a crawl. Frames beyond this many
// canvas pixels in all (a 256 x 256 frame, or 40 of 40 x 40) are left uncomposed: they would only
// run the same code on more zeros.
constexpr uint64_t composedPixelBudget = uint64_t{1} << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = aseprite::ParseFile({data, size});
    if (!file) {
        return 0;
    }
    const uint64_t canvasPixels = uint64_t{file->Header.Width} * file->Header.Height;
    uint64_t composed = 0;
    for (size_t i = 0; i < file->Frames.size(); ++i) {
        composed += canvasPixels;
        if (composed > composedPixelBudget) {
            break;
        }
        (void)file->GetFrameImage(static_cast<int64_t>(i));
    }
    (void)file->GetFrameImage(static_cast<int64_t>(file->Frames.size()));
    return 0;
}
