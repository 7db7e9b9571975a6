// Loading the sprite file named on sprite-info's command line. The reader's own messages are the
// ones the game prints at start-up; here a failure also names the file and, when it is some other
// kind of file, says what it looks like.
#pragma once

#include <string>

#include "aseprite/aseprite.h"
#include "common/error.h"

namespace spriteinfo {

// "PATH: a PNG picture, not an Aseprite sprite", "PATH: an empty file", "PATH: failed to read
// frame 3: ..."; a file that cannot be read at all keeps the reader's message, which names it.
quell::Result<aseprite::File> LoadSprite(const std::string& path);

}  // namespace spriteinfo
