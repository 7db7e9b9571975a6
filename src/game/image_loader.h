// Drawable images from files and from the sprite reader's frame pictures. PNG is the only picture
// format the game reads; everything else is refused by its signature before any decoding.
#pragma once

#include <memory>
#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"
#include "engine/image.h"

namespace game {

// The largest picture the game decodes (width x height), the same bound as a sprite's canvas.
inline constexpr uint64_t maxPicturePixels = aseprite::MaxCanvasPixels;

// Reads a PNG file (any colour type and bit depth) into an image. Fails with the system's error
// when the file cannot be opened, "image: unknown format" when it is not a PNG, and the decoder's
// error when it is damaged. The file is closed on every path.
quell::Result<std::unique_ptr<engine::Image>> loadImageFromFile(const std::string& filename);

// An image of the picture's size made from its pixels; fails for an empty (0-pixel) picture,
// which no image can hold.
quell::Result<std::unique_ptr<engine::Image>> imageFromPicture(const aseprite::Picture& picture);

}  // namespace game
