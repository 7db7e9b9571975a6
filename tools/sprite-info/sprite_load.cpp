/*
 * Loads the sprite through the reader and adds the path and a description of the file to every
 * failure except a read failure.
 */
#include "sprite_load.h"

#include "aseprite/file_kind.h"

namespace spriteinfo {

quell::Result<aseprite::File> LoadSprite(const std::string& path) {
    auto file = aseprite::LoadFile(path);
    if (file || file.error().Kind() == aseprite::ErrorReadFile) {
        return file;
    }
    return quell::Fail(path + ": " + aseprite::DescribeUnparsedSprite(path, file.error()));
}

}  // namespace spriteinfo
