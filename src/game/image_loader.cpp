#include "game/image_loader.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

}  // namespace

quell::Result<std::unique_ptr<engine::Image>> loadImageFromFile(const std::string& filename) {
    OpenFile file(std::fopen(filename.c_str(), "rb"));
    if (!file) {
        return quell::Fail(quell::Format("open %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return checkSignature(file.get(), filename)
        .and_then([&] { return decodePng(file.get()); })
        .and_then([](const aseprite::Picture& picture) { return imageFromPicture(picture); });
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
