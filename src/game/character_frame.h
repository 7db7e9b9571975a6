// A character's picture, kept from one frame advance to the next.
#pragma once

#include <cstdint>
#include <memory>

#include "aseprite/aseprite.h"
#include "engine/image.h"

namespace game {

// A character's frame advance: composes `frame` of the file into the character's image, in place
// when the image already has the file's canvas size (nothing is allocated or cleared beyond what
// the last frame drew), into a new image otherwise. A frame that cannot be composed (a range past
// the file's last frame) leaves the previous picture.
void composeFrameInto(std::unique_ptr<engine::Image>& image, const aseprite::File& file,
                      int64_t frame);

}  // namespace game
