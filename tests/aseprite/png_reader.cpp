/*
 * Reads a PNG through libpng's simplified API into a Picture of R, G, B, A bytes, failing with the
 * path and libpng's message when the file cannot be opened or decoded.
 */
#include "png_reader.h"

#include <png.h>

namespace testpng {

quell::Result<aseprite::Picture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return quell::Fail(path + ": " + image.message);
    }
    // Set after the header is read, so PNG_IMAGE_SIZE sizes the buffer at four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    aseprite::Picture picture{.Width = static_cast<int>(image.width),
                              .Height = static_cast<int>(image.height),
                              .Pixels = std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        return quell::Fail(path + ": " + reason);
    }
    return picture;
}

}  // namespace testpng
