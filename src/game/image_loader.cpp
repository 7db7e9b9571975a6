#include "game/image_loader.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/format.h"

namespace game {
namespace {

constexpr std::array<uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Owns an open stdio file, so that every return path closes it.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

quell::Status checkSignature(std::FILE* file, const std::string& filename) {
    std::array<uint8_t, pngSignature.size()> start{};
    const size_t got = std::fread(start.data(), 1, start.size(), file);
    if (got < start.size() && std::ferror(file)) {
        return quell::Fail(quell::Format("read %s: %s", filename.c_str(), std::strerror(errno)));
    }
    if (got < start.size() || start != pngSignature) {
        return quell::Fail("image: unknown format");
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return quell::Fail(quell::Format("seek %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return {};
}

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// libpng reserves room for a whole chunk (a text, a colour profile) as soon as it reads the
// chunk's length, so a few damaged bytes could claim gigabytes; no chunk may claim more than the
// file still holds. Image data is streamed in small pieces, so a short last IDAT is left to the
// decoder, which reports it as a read error.
quell::Status checkChunkLengths(std::FILE* file, const std::string& filename) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return quell::Fail(quell::Format("seek %s: %s", filename.c_str(), std::strerror(errno)));
    }
    const long fileSize = std::ftell(file);
    long position = static_cast<long>(pngSignature.size());
    constexpr long chunkFraming = 12;  // length, type and CRC around the data
    std::array<uint8_t, 8> header{};
    while (position + static_cast<long>(header.size()) <= fileSize) {
        if (std::fseek(file, position, SEEK_SET) != 0 ||
            std::fread(header.data(), 1, header.size(), file) != header.size()) {
            break;  // the decoder reports what it cannot read
        }
        const uint32_t length = bigEndian32(header.data());
        const std::string type(header.begin() + 4, header.end());
        if (int64_t{length} > fileSize - position - chunkFraming && type != "IDAT") {
            return quell::Fail(
                quell::Format("png: a chunk of %u bytes runs past the end of the file", length));
        }
        if (type == "IEND") {
            break;
        }
        position += chunkFraming + static_cast<long>(length);
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return quell::Fail(quell::Format("seek %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return {};
}

quell::Error decoderError(const png_image& image) {
    return quell::Error(std::string("png: ") + image.message);
}

// Decodes the whole PNG from the file's start into straight-alpha RGBA, 8 bits per channel.
quell::Result<aseprite::Picture> decodePng(std::FILE* file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file) == 0) {
        return quell::Fail(decoderError(image));
    }
    // 16-bit samples are scaled, not treated as linear light, so they keep the colours they show.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = PNG_FORMAT_RGBA;
    if (uint64_t{image.width} * image.height > maxPicturePixels) {
        const std::string text =
            quell::Format("image: %ux%u is too large", image.width, image.height);
        png_image_free(&image);
        return quell::Fail(text);
    }
    aseprite::Picture picture;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) == 0) {
        return quell::Fail(decoderError(image));  // finish_read has released the decoder
    }
    return picture;
}

// A whole-screen picture is large: its pixels move into the image rather than being copied.
quell::Result<std::unique_ptr<engine::Image>> imageTakingPixels(aseprite::Picture&& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        return imageFromPicture(picture);  // the same failure
    }
    auto image =
        engine::Image::FromPixels(picture.Width, picture.Height, std::move(picture.Pixels));
    if (!image) {
        return quell::Fail(
            quell::Format("cannot make a %dx%d image", picture.Width, picture.Height));
    }
    return image;
}

}  // namespace

quell::Result<std::unique_ptr<engine::Image>> loadImageFromFile(const std::string& filename) {
    OpenFile file(std::fopen(filename.c_str(), "rb"));
    if (!file) {
        return quell::Fail(quell::Format("open %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return checkSignature(file.get(), filename)
        .and_then([&] { return checkChunkLengths(file.get(), filename); })
        .and_then([&] { return decodePng(file.get()); })
        .and_then(
            [](aseprite::Picture&& picture) { return imageTakingPixels(std::move(picture)); });
}

quell::Result<std::unique_ptr<engine::Image>> imageFromPicture(const aseprite::Picture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        return quell::Fail(quell::Format("empty picture (%dx%d)", picture.Width, picture.Height));
    }
    auto image = engine::Image::FromPicture(picture.Width, picture.Height, picture.Pixels);
    if (!image) {
        return quell::Fail(
            quell::Format("cannot make a %dx%d image", picture.Width, picture.Height));
    }
    return image;
}

}  // namespace game
