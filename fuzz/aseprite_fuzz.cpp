// Parses any bytes as a sprite file and composes every frame of what loads.
#include <cstddef>
#include <cstdint>

#include "aseprite/aseprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = aseprite::ParseFile({data, size});
    if (!file) {
        return 0;
    }
    for (size_t i = 0; i < file->Frames.size(); ++i) {
        (void)file->GetFrameImage(static_cast<int64_t>(i));
    }
    return 0;
}
