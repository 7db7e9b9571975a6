// Parses any bytes as a sprite file and composes the frames of what loads, each both as a new
// picture and into one kept picture; the two must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
    std::vector<uint8_t> kept;
    aseprite::DrawnArea drawn;
    for (size_t i = 0; i < file->Frames.size(); ++i) {
        composed += canvasPixels;
        if (composed > composedPixelBudget) {
            break;
        }
        kept.resize(canvasPixels * 4);
        auto fresh = file->GetFrameImage(static_cast<int64_t>(i));
        auto area = file->ComposeFrame(static_cast<int64_t>(i), kept, drawn);
        if (!fresh || !area || fresh->Pixels != kept) {
            std::abort();  // a kept picture must hold what a new one shows
        }
        drawn = *area;
    }
    (void)file->GetFrameImage(static_cast<int64_t>(file->Frames.size()));
    return 0;
}
