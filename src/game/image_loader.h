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

// The largest picture file the game opens: the bytes of the largest picture it decodes, at 8 bits
// for each of red, green, blue and alpha. A background is tens or hundreds of kilobytes; a file
// past this is no picture for the game, and is refused before it is read.
inline constexpr uint64_t maxPictureFileBytes = maxPicturePixels * 4;

// Reads a PNG file (any colour type and bit depth) into an image. Fails as OpenAssetFile does
// when the file cannot be opened, is not a regular file or is larger than maxPictureFileBytes,
// with "image: unknown format" when it is not a PNG, and with the decoder's error when it is
// damaged. The file is closed on every path.
quell::Result<std::unique_ptr<engine::Image>> loadImageFromFile(const std::string& filename);

// An image of the picture's size made from its pixels; fails for an empty (0-pixel) picture,
// which no image can hold.
quell::Result<std::unique_ptr<engine::Image>> imageFromPicture(const aseprite::Picture& picture);

}  // namespace game
