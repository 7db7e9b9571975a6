// Whether a character's picture was composed again, whichever image holds it: the test marks the
// picture with a colour no frame has, and a frame advance paints its frame over all of the mark.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image.h"

namespace picture_mark {

inline constexpr engine::Color mark{1, 2, 3, 4};

inline void Mark(engine::Image& picture) {
    picture.Fill(mark);
}

inline bool ComposedSinceMarked(const engine::Image& picture) {
    const std::vector<uint8_t> pixels = picture.ReadPixels();
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        if (pixels[i] == mark.r && pixels[i + 1] == mark.g && pixels[i + 2] == mark.b &&
            pixels[i + 3] == mark.a) {
            return false;
        }
    }
    return true;
}

}  // namespace picture_mark
