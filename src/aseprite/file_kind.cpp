#include "aseprite/file_kind.h"

#include <array>
#include <cstring>

#include "aseprite/aseprite.h"
#include "common/asset_file.h"

namespace aseprite {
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

// Printable ASCII, tabs and line ends, or UTF-8 sequences; a NUL or any other control byte makes
// it binary. Only a start read up to KindBytes may end inside a character: a file that ends there
// is not text.
bool isText(std::span<const uint8_t> start) {
    for (size_t i = 0; i < start.size(); ++i) {
        const uint8_t byte = start[i];
        if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F)) {
            continue;
        }
        const size_t following = (byte & 0xE0) == 0xC0 ? 1 : (byte & 0xF0) == 0xE0 ? 2
                                 : (byte & 0xF8) == 0xF0 ? 3 : 0;
        if (following == 0) {
            return false;
        }
        for (size_t k = 1; k <= following; ++k) {
            if (i + k == start.size()) {
                return start.size() >= KindBytes;
            }
            if ((start[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += following;
    }
    return true;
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
    if (isMp3Frame(start)) {
        return "an MP3 sound";
    }
    return isText(start) ? KindText : "";
}

std::string DescribeUnparsedSprite(const std::string& path, const quell::Error& error) {
    std::vector<uint8_t> start(KindBytes);
    auto file = quell::OpenAssetFile(path, {MaxFileBytes, "a sprite file"});
    auto got = file ? file->Read(start) : quell::Result<size_t>(quell::Fail(file.error()));
    start.resize(got ? *got : 0);
    const std::string_view kind = got ? KindOfBytes(start) : "";
    if (kind == KindEmpty) {
        return std::string(kind);
    }
    if (!kind.empty() && kind != KindSprite) {
        return std::string(kind) + ", not an Aseprite sprite";
    }
    if (error.Kind() == ErrorInvalidMagic) {
        return "not an Aseprite sprite (" + error.Text() + ")";
    }
    if (error.Kind() == ErrorReadHeader) {
        return "too short for an Aseprite sprite (" + error.Text() + ")";
    }
    return error.Text();
}

}  // namespace aseprite
