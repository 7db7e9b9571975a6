#include "game/image_loader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/asset_file.h"
#include "common/format.h"

namespace game {
namespace {

constexpr quell::FileCap pictureFileCap{maxPictureFileBytes, "a picture file"};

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

// What the walk over a PNG's chunks saw.
struct ChunkSurvey {
    bool ownGamma = false;  // a gAMA chunk: libpng converts the colours to sRGB's gamma
};

// libpng reserves room for a whole chunk (a text, a colour profile) as soon as it reads the
// chunk's length, so a few damaged bytes could claim gigabytes; no chunk may claim more than the
// file still holds. Image data is streamed in small pieces, so a short last IDAT is left to the
// decoder, which reports it as a read error.
quell::Result<ChunkSurvey> surveyChunks(std::FILE* file, const std::string& filename) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return quell::Fail(quell::Format("seek %s: %s", filename.c_str(), std::strerror(errno)));
    }
    const long fileSize = std::ftell(file);
    ChunkSurvey survey;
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
        survey.ownGamma = survey.ownGamma || type == "gAMA";
        position += chunkFraming + static_cast<long>(length);
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        return quell::Fail(quell::Format("seek %s: %s", filename.c_str(), std::strerror(errno)));
    }
    return survey;
}

quell::Error decoderError(const png_image& image) {
    return quell::Error(std::string("png: ") + image.message);
}

// libpng's own rows of RGBA, for pictures that are not palette-based.
quell::Status readRgba(png_image& image, aseprite::Picture& picture) {
    image.format = PNG_FORMAT_RGBA;
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) == 0) {
        return quell::Fail(decoderError(image));  // finish_read has released the decoder
    }
    return {};
}

// A palette picture (as the background is) read as indices and its colour map, with the colours
// looked up here: about twice as fast as libpng expanding every row to RGBA itself, and the same
// pixels where the file has no gamma of its own to convert (the two round that differently). An
// index past the map's end (a damaged file) shows transparent black.
quell::Status readThroughColormap(png_image& image, aseprite::Picture& picture) {
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    if (png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data()) == 0) {
        return quell::Fail(decoderError(image));
    }
    std::array<std::array<uint8_t, 4>, 256> colors{};
    std::memcpy(colors.data(), colormap.data(), std::min(colormap.size(), sizeof colors));
    picture.Pixels.resize(indices.size() * 4);
    uint8_t* out = picture.Pixels.data();
    for (const uint8_t index : indices) {
        std::memcpy(out, colors[index].data(), 4);
        out += 4;
    }
    return {};
}

// Decodes the whole PNG from the file's start into straight-alpha RGBA, 8 bits per channel.
quell::Result<aseprite::Picture> decodePng(std::FILE* file, ChunkSurvey survey) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file) == 0) {
        return quell::Fail(decoderError(image));
    }
    // 16-bit samples are scaled, not treated as linear light, so they keep the colours they show.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (uint64_t{image.width} * image.height > maxPicturePixels) {
        const std::string text =
            quell::Format("image: %ux%u is too large", image.width, image.height);
        png_image_free(&image);
        return quell::Fail(text);
    }
    aseprite::Picture picture;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    const bool palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 && !survey.ownGamma;
    if (auto read = palette ? readThroughColormap(image, picture) : readRgba(image, picture);
        !read) {
        return quell::Fail(read.error());
    }
    return picture;
}

// A whole-screen picture is large: its pixels move into the image rather than being copied.
quell::Result<std::unique_ptr<engine::Image>> imageTakingPixels(aseprite::Picture&& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        return imageFromPicture(picture);  // the same failure
    }
    return engine::Image::FromPixels(picture.Width, picture.Height, std::move(picture.Pixels));
}

}  // namespace

quell::Result<std::unique_ptr<engine::Image>> loadImageFromFile(const std::string& filename) {
    auto opened = quell::OpenAssetFile(filename, pictureFileCap);
    if (!opened) {
        return quell::Fail(opened.error());
    }
    auto stream = std::move(*opened).IntoStream();
    if (!stream) {
        return quell::Fail(stream.error());
    }
    OpenFile file(*stream);
    return checkSignature(file.get(), filename)
        .and_then([&] { return surveyChunks(file.get(), filename); })
        .and_then([&](ChunkSurvey survey) { return decodePng(file.get(), survey); })
        .and_then(
            [](aseprite::Picture&& picture) { return imageTakingPixels(std::move(picture)); });
}

quell::Result<std::unique_ptr<engine::Image>> imageFromPicture(const aseprite::Picture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        return quell::Fail(quell::Format("empty picture (%dx%d)", picture.Width, picture.Height));
    }
    return engine::Image::FromPicture(picture.Width, picture.Height, picture.Pixels);
}

}  // namespace game
