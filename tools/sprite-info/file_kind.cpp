#include "file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "common/format.h"
#include "descriptor.h"

namespace spriteinfo {
namespace {

struct Signature {
    size_t offset;
    std::string_view bytes;
    std::string_view kind;
};

using namespace std::string_view_literals;

// The ones an artist's folder is likely to hold next to a sprite, the game's own formats first.
constexpr std::array signatures = {
    Signature{4, "\xE0\xA5"sv, KindSprite},  // the header's magic number, 0xA5E0 little-endian
    Signature{0, "\x89PNG\r\n\x1A\n"sv, KindPng},      // the background is one
    Signature{0, "ID3"sv, "an MP3 sound"},             // an ID3 tag before the first frame
    Signature{0, "GIF8"sv, "a GIF picture"},           // GIF87a and GIF89a
    Signature{0, "\xFF\xD8\xFF"sv, "a JPEG picture"},  // start of image, then any marker
    Signature{8, "WEBP"sv, "a WebP picture"},          // in a RIFF container
    Signature{8, "WAVE"sv, "a WAV sound"},             // in a RIFF container
    Signature{0, "OggS"sv, "an Ogg stream"},           // the first page's header
    Signature{0, "PK\x03\x04"sv, "a ZIP archive"},     // its first entry's header
};

bool matches(std::span<const uint8_t> start, const Signature& signature) {
    return start.size() >= signature.offset + signature.bytes.size() &&
           std::memcmp(start.data() + signature.offset, signature.bytes.data(),
                       signature.bytes.size()) == 0;
}

// An MP3 without an ID3 tag starts on a frame: eleven sync bits, then MPEG layer III.
bool isMp3Frame(std::span<const uint8_t> start) {
    return start.size() >= 2 && start[0] == 0xFF && (start[1] & 0xE0) == 0xE0 &&
           ((start[1] >> 1) & 3) == 1;
}

quell::Error systemError(const std::string& path) {
    return quell::Error(quell::Format("%s: %s", path.c_str(), std::strerror(errno)));
}

}  // namespace

std::string_view KindOfBytes(std::span<const uint8_t> start) {
    if (start.empty()) {
        return KindEmpty;
    }
    for (const Signature& signature : signatures) {
        if (matches(start, signature)) {
            return signature.kind;
        }
    }
    return isMp3Frame(start) ? "an MP3 sound" : "";
}

quell::Result<std::vector<uint8_t>> ReadFileStart(const std::string& path, size_t count) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        return quell::Fail(systemError(path));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return quell::Fail(systemError(path));
    }
    if (!S_ISREG(info.st_mode)) {
        return quell::Fail(quell::Format("%s: not a regular file", path.c_str()));
    }
    std::vector<uint8_t> bytes(count);
    const ssize_t got = ::read(file.Get(), bytes.data(), count);
    if (got < 0) {
        return quell::Fail(systemError(path));
    }
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

}  // namespace spriteinfo
