#include "sprite_load.h"

#include "file_kind.h"

namespace spriteinfo {
namespace {

// What to say about a file that was read whole but did not parse.
std::string whatItIs(const std::string& path, const quell::Error& error) {
    const auto start = ReadFileStart(path, KindBytes);
    const std::string_view kind = start ? KindOfBytes(*start) : "";
    if (kind == KindEmpty) {
        return std::string(kind);
    }
    if (!kind.empty() && kind != KindSprite) {
        return std::string(kind) + ", not an Aseprite sprite";
    }
    if (error.Kind() == aseprite::ErrorInvalidMagic) {
        return "not an Aseprite sprite (" + error.Text() + ")";
    }
    if (error.Kind() == aseprite::ErrorReadHeader) {
        return "too short for an Aseprite sprite (" + error.Text() + ")";
    }
    return error.Text();
}

}  // namespace

quell::Result<aseprite::File> LoadSprite(const std::string& path) {
    auto file = aseprite::LoadFile(path);
    if (file || file.error().Kind() == aseprite::ErrorReadFile) {
        return file;
    }
    return quell::Fail(path + ": " + whatItIs(path, file.error()));
}

}  // namespace spriteinfo
